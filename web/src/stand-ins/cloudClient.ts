// The cloud client, created when the entry module is evaluated. The cloud subsystem is
// not built yet: the client has no session.
export interface CloudClient {
  getSession(): null;
}

export const cloudClient: CloudClient = { getSession: () => null };
