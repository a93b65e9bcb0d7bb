// Lint for the web interface: JavaScript and TypeScript recommendations, the rules of
// hooks, and two rules of this codebase: the layering of src/ and no literal text in JSX.
import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";
import boundaries from "./eslint/boundaries.js";
import noLiteralText from "./eslint/noLiteralText.js";

const varn = { rules: { boundaries, "no-literal-text": noLiteralText } };

export default tseslint.config(
  { ignores: ["node_modules/", "../dist/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["src/**/*.{ts,tsx}"],
    languageOptions: { globals: globals.browser },
    plugins: { "react-hooks": reactHooks, varn },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "error",
      "varn/boundaries": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
    },
  },
  {
    // Visible texts of pages and chrome; ui/ takes its texts as labels with English defaults.
    files: ["src/app/**/*.tsx", "src/features/**/*.tsx"],
    ignores: ["**/*.test.tsx"],
    rules: { "varn/no-literal-text": "error" },
  },
  {
    files: ["src/**/*.test.{ts,tsx}", "src/**/__mocks__/**", "src/test-setup.ts"],
    languageOptions: { globals: { ...globals.browser, ...globals.vitest } },
  },
  {
    files: ["*.{js,ts}", "eslint/**/*.js", "scripts/**/*.mjs"],
    languageOptions: { globals: globals.node },
  },
);
