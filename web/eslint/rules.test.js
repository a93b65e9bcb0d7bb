// @vitest-environment node
import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import boundaries from "./boundaries.js";
import noLiteralText from "./noLiteralText.js";

const tester = new RuleTester({
  languageOptions: { parser: tseslint.parser, parserOptions: { ecmaFeatures: { jsx: true } } },
});
const at = (file) => `/repo/web/src/${file}`;

tester.run("boundaries", boundaries, {
  valid: [
    { filename: at("features/frame/Layout.tsx"), code: 'import { NavigationBar } from "../navigation";' },
    { filename: at("features/frame/Layout.tsx"), code: 'import { x } from "../navigation/index";' },
    { filename: at("features/frame/Layout.tsx"), code: 'import { Toast } from "./Toast";' },
    { filename: at("app/App.tsx"), code: 'import { Layout } from "../features/frame";' },
    { filename: at("features/frame/a.test.tsx"), code: 'import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";' },
    { filename: at("native/plugins.ts"), code: 'import { invoke } from "./bridge";' },
    { filename: at("ui/Card.tsx"), code: 'import { x } from "react";' },
    { filename: at("features/frame/Sidebar.tsx"), code: 'import { useAppContext } from "../../app/AppContext";' },
    { filename: at("ui/runDetail/Deck.tsx"), code: 'import type { DeckCard } from "../../native";' },
    { filename: at("features/run-detail/testDetail.ts"), code: 'import { RUNS } from "../history/testRuns";' },
  ],
  invalid: [
    { filename: at("features/frame/Layout.tsx"), code: 'import { x } from "../navigation/NavigationBar";', errors: [{ messageId: "internals" }] },
    { filename: at("app/App.tsx"), code: 'export { Loader } from "../features/startup/Loader";', errors: [{ messageId: "internals" }] },
    { filename: at("features/settings/S.tsx"), code: 'import { fakeUpdater } from "../updates/__mocks__/fakeUpdater";', errors: [{ messageId: "internals" }] },
    { filename: at("ui/Card.tsx"), code: 'import { invoke } from "../native";', errors: [{ messageId: "layer" }] },
    { filename: at("ui/Card.tsx"), code: 'import { invoke, type RunSummary } from "../native";', errors: [{ messageId: "layer" }] },
    { filename: at("features/run-detail/Page.tsx"), code: 'import { RUNS } from "../history/testRuns";', errors: [{ messageId: "internals" }] },
    { filename: at("features/frame/Layout.tsx"), code: 'import { App } from "../../app/App";', errors: [{ messageId: "app" }] },
    { filename: at("ui/Card.tsx"), code: 'import { Layout } from "../features/frame";', errors: [{ messageId: "layer" }] },
    { filename: at("native/bridge.ts"), code: 'import { log } from "../features/diagnostics";', errors: [{ messageId: "layer" }] },
  ],
});

tester.run("no-literal-text", noLiteralText, {
  valid: [
    { code: "const a = <p>{t('x')}</p>;" },
    { code: "const a = <p>{count} · 42% / {n}</p>;" },
    { code: "const a = <svg viewBox='0 0 24 24' className='flex gap-2' />;" },
    { code: "const a = <b title={t('x')} aria-label={label} />;" },
  ],
  invalid: [
    { code: "const a = <p>Hello</p>;", errors: [{ messageId: "literal" }] },
    { code: "const a = <b title='Back' />;", errors: [{ messageId: "literal" }] },
    { code: "const a = <b aria-label={'Close'} />;", errors: [{ messageId: "literal" }] },
    { code: "const a = <p>Déjà {x}</p>;", errors: [{ messageId: "literal" }] },
  ],
});
