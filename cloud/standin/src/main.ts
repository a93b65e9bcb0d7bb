// Entry of the stand-in: settings from the environment, then serve until stopped.
import { Standin } from './server.ts';
import { settingsFromEnv } from './settings.ts';

const standin = new Standin(settingsFromEnv());
const url = await standin.start();
console.log(`standin: listening on ${url}`);
const stop = () => {
  standin.stop().finally(() => process.exit(0));
};
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
