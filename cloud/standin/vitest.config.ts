import { defineConfig } from 'vitest/config';

// The end-to-end files share one private PostgreSQL server, so they run one after another.
export default defineConfig({
  test: {
    include: ['test/**/*.e2e.ts'],
    globalSetup: ['test/global-setup.ts'],
    fileParallelism: false,
    testTimeout: 20000,
    hookTimeout: 60000,
  },
});
