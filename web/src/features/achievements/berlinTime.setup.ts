// Runs before any test of the "berlin" project touches a Date: Node applies a new TZ at once.
declare const process: { env: Record<string, string | undefined> };
process.env.TZ = "Europe/Berlin";
