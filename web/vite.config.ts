import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import tailwindcss from "@tailwindcss/vite";

// The native build embeds ../dist; the window loads it from varn://localhost/.
export default defineConfig({
  plugins: [react(), tailwindcss()],
  base: "/",
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    target: "es2022",
  },
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./src/test-setup.ts"],
    // Whole-frame tests mount every provider; a loaded machine needs more than the default 5 s.
    testTimeout: 20000,
    include: ["src/**/*.test.{ts,tsx}", "eslint/**/*.test.js"],
    // Tests run on the catalogue's hand-made fixture, never on the build's game data (the
    // replacements resolve beside the importing module in src/features/catalogue).
    alias: [
      { find: /^\.\/catalogueSource$/, replacement: "./fixtureSource" },
      { find: /^\.\/textModules$/, replacement: "./fixtureTextModules" },
    ],
  },
});
