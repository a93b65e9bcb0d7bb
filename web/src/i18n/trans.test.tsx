import { render } from "@testing-library/react";
import { I18nextProvider, Trans } from "react-i18next";
import { SUPPORTED_LANGUAGES, i18n } from "./index";

// The keys rendered with embedded elements, with the number of elements each takes.
const TRANS_KEYS: [string, number][] = [
  ["settings.path_hint", 2],
  ["settings.disclaimer_unofficial", 2],
  ["settings.disclaimer_trademark", 1],
  ["settings.disclaimer_codex", 2],
  ["settings.about_dev_bio", 1],
  ["privacy.purpose_auth", 1],
  ["privacy.purpose_profile", 1],
  ["privacy.purpose_runs", 1],
  ["privacy.purpose_stats", 1],
  ["privacy.purpose_updates", 1],
  ["privacy.cnil_body", 1],
];

test.each(TRANS_KEYS)("%s renders its %i element(s) with their inner text in every language", (key, count) => {
  for (const lang of SUPPORTED_LANGUAGES) {
    const components = Array.from({ length: count }, (_, i) => <b key={i} data-part={i} />);
    const { container, unmount } = render(
      <I18nextProvider i18n={i18n}>
        <Trans i18nKey={key} t={i18n.getFixedT(lang)} components={components} values={{ developer: "Someone" }} />
      </I18nextProvider>,
    );
    const parts = container.querySelectorAll("b[data-part]");
    expect(parts, lang).toHaveLength(count);
    parts.forEach((part) => expect(part.textContent, lang).not.toBe(""));
    expect(container.textContent, lang).not.toMatch(/<\/?\d>|\{\{/);
    unmount();
  }
});
