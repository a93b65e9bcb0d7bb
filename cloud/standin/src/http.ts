// Request and answer shapes shared by the stand-in's services.
export interface Req {
  method: string;
  url: URL;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
  /** Peer address, for the functions' per-client limits. */
  remoteAddress: string;
}

export interface Res {
  status: number;
  headers: Record<string, string>;
  body: string | Buffer;
}

export function header(req: Req, name: string): string | undefined {
  const value = req.headers[name.toLowerCase()];
  return Array.isArray(value) ? value.join(', ') : value;
}

export function json(status: number, value: unknown, headers: Record<string, string> = {}): Res {
  return {
    status,
    headers: { 'content-type': 'application/json; charset=utf-8', ...headers },
    body: value === undefined ? '' : JSON.stringify(value),
  };
}

export function empty(status: number, headers: Record<string, string> = {}): Res {
  return { status, headers, body: '' };
}

export class BodyError extends Error {}

/** The JSON body, or a BodyError for anything that is not one JSON value. */
export function jsonBody(req: Req): unknown {
  if (req.body.length === 0) return undefined;
  try {
    return JSON.parse(req.body.toString('utf8'));
  } catch {
    throw new BodyError('Could not parse request body as JSON');
  }
}
