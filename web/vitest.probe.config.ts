// The web tests that run against the native statistics engine through varn-probe; test.sh
// runs them after the native build.
import { defineConfig } from "vitest/config";
import base from "./vite.config";

export default defineConfig({
  ...base,
  // Only the probe tests: the base's projects would bring the whole unit suite along.
  test: { ...base.test, projects: undefined, include: ["src/**/*.probe.tsx"], testTimeout: 30_000 },
});
