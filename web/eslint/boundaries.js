// Layering of web/src, checked on every import:
// - a feature (features/<name>/) is reached from outside only through its public entry
//   (features/<name> or features/<name>/index); tests may also use its __mocks__;
// - of app/, features and stand-ins use only the shared context (app/AppContext);
// - ui/ is presentation: it imports nothing of app/, features/ or stand-ins/, and of native/
//   only the records' types (the data it draws);
// - native/, common/ and i18n/ sit below the features and never import them or app/.
import path from "node:path";

const SRC = `${path.sep}src${path.sep}`;

function area(file) {
  const at = file.lastIndexOf(SRC);
  if (at < 0) return null;
  const parts = file.slice(at + SRC.length).split(path.sep);
  if (parts[0] === "features") return { top: "features", feature: parts[1], rest: parts.slice(2) };
  return { top: parts[0], feature: null, rest: parts.slice(1) };
}

const LOWER = new Set(["native", "common", "i18n"]);
const FORBIDDEN_FROM = {
  ui: new Set(["app", "features", "native", "stand-ins"]),
  native: new Set(["app", "features", "stand-ins", "ui"]),
  common: new Set(["app", "features", "stand-ins", "ui"]),
  i18n: new Set(["app", "features", "stand-ins", "ui"]),
};

export default {
  meta: {
    type: "problem",
    docs: { description: "imports across web/src areas follow the layering" },
    schema: [],
    messages: {
      internals:
        'Import the feature "{{feature}}" through its public entry ("features/{{feature}}"), not "{{source}}".',
      layer: '"{{from}}" must not import from "{{to}}".',
      app: 'Of app/, only the shared context (app/AppContext) may be imported here, not "{{source}}".',
    },
  },
  create(context) {
    const file = context.filename;
    const from = area(file);
    if (!from) return {};
    const isTest = /\.(test|probe|standin)\.tsx?$/.test(file);
    // Test files and their helpers (test*.ts) may share another feature's test helpers.
    const isTestSide = isTest || /^test[A-Z]\w*\.tsx?$/.test(path.basename(file));

    function check(node) {
      const source = node.source?.value;
      if (typeof source !== "string" || !source.startsWith(".")) return;
      const to = area(path.resolve(path.dirname(file), source));
      if (!to) return;
      if (to.top === "features" && to.feature !== from.feature) {
        const entry = to.rest.length === 0 || (to.rest.length === 1 && /^index(\.tsx?)?$/.test(to.rest[0]));
        const mock =
          (isTest && to.rest[0] === "__mocks__") || (isTestSide && /^test[A-Z]\w*(\.tsx?)?$/.test(to.rest.at(-1) ?? ""));
        if (!entry && !mock) {
          context.report({ node: node.source, messageId: "internals", data: { feature: to.feature, source } });
        }
      }
      if ((from.top === "features" || from.top === "stand-ins") && to.top === "app" && !/^AppContext(\.tsx?)?$/.test(to.rest.join("/"))) {
        context.report({ node: node.source, messageId: "app", data: { source } });
      }
      const typesOnly =
        node.importKind === "type" ||
        (node.specifiers?.length > 0 && node.specifiers.every((s) => s.importKind === "type"));
      if (from.top === "ui" && to.top === "native" && typesOnly) return;
      // A presentation test may draw with the application's real catalogue (through its entry).
      if (from.top === "ui" && to.top === "features" && isTest) return;
      if (FORBIDDEN_FROM[from.top]?.has(to.top) && !(LOWER.has(from.top) && to.top === from.top)) {
        context.report({ node: node.source, messageId: "layer", data: { from: from.top, to: to.top } });
      }
    }

    return {
      ImportDeclaration: check,
      ExportNamedDeclaration: check,
      ExportAllDeclaration: check,
      ImportExpression: check,
    };
  },
};
