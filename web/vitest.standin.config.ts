import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// The sign-in flows against the local cloud stand-in (scripts/standin-e2e.sh starts it).
export default defineConfig({
  plugins: [react()],
  test: {
    environment: "jsdom",
    globals: true,
    setupFiles: ["./src/test-setup.ts"],
    include: ["src/**/*.standin.{ts,tsx}"],
    testTimeout: 30000,
    // The community test resets the cloud, so the files must not overlap.
    fileParallelism: false,
  },
});
