// Runs before any test of the "berlin" project touches a Date: Node applies a new TZ at once.
process.env.TZ = "Europe/Berlin";
