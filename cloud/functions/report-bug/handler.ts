// The bug-report function as a pure function of a Web Request: validation, rate limit and
// storage are here; the platform entry (index.ts) only wires real storage and identity in.

export const BUG_REPORT_TYPES = [
  "upload", "display", "stats", "account", "translation", "performance", "crash", "other",
] as const;
export type BugReportType = (typeof BUG_REPORT_TYPES)[number];

export const MAX_SCREENSHOT_BYTES = 25 * 1024 * 1024; // all screenshots together
export const MAX_DESCRIPTION_CHARS = 20_000;
export const MAX_CONTEXT_CHARS = 10_000;
export const MAX_LOG_BYTES = 5 * 1024 * 1024;
// Whole request: screenshots, logs, text fields and the multipart framing around them.
export const MAX_BODY_BYTES = MAX_SCREENSHOT_BYTES + MAX_LOG_BYTES + 1024 * 1024;
export const REPORTS_PER_WINDOW = 3;
export const WINDOW_MS = 60 * 60 * 1000;

export interface Screenshot {
  name: string;
  contentType: "image/png" | "image/jpeg" | "image/gif" | "image/webp";
  bytes: Uint8Array;
}

export interface BugReport {
  receivedAt: string; // ISO 8601
  userId: string | null;
  type: BugReportType;
  description: string;
  context: Record<string, unknown>;
  logs: string | null;
  screenshots: Screenshot[];
}

export interface ReportStorage {
  save(report: BugReport): Promise<void>;
}

export interface RateLimitStore {
  /** Counts one report for `key` at `now` when fewer than `limit` were counted in the window
   *  ending at `now`; otherwise counts nothing and answers when the oldest one leaves it. */
  take(key: string, now: Date, limit: number, windowMs: number): Promise<{ ok: true } | { ok: false; retryAt: Date }>;
}

export interface HandlerDeps {
  storage: ReportStorage;
  rateLimit: RateLimitStore;
  clock?: () => Date;
  /** The signed-in user's id from a verified token, or null for a signed-out caller. */
  resolveUser?: (request: Request) => Promise<string | null>;
  /** The caller's address as the platform's proxy reports it. */
  clientAddress?: (request: Request) => string | null;
}

export const CORS_HEADERS: Record<string, string> = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Headers": "authorization, x-client-info, apikey, content-type",
  "Access-Control-Allow-Methods": "POST, OPTIONS",
};

function json(status: number, body: unknown, extra: Record<string, string> = {}): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { ...CORS_HEADERS, "Content-Type": "application/json", ...extra },
  });
}

const fail = (status: number, error: string) => json(status, { error });

class Refusal extends Error {
  constructor(readonly status: number, message: string) {
    super(message);
  }
}

export function defaultClientAddress(request: Request): string | null {
  const forwarded = request.headers.get("x-forwarded-for");
  const first = forwarded?.split(",")[0]?.trim();
  return first || request.headers.get("x-real-ip")?.trim() || null;
}

/** Image kind by the file's first bytes; the name and declared type are not trusted. */
export function sniffImage(bytes: Uint8Array): Screenshot["contentType"] | null {
  const at = (i: number, ...sig: number[]) => sig.every((b, k) => bytes[i + k] === b);
  if (at(0, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a)) return "image/png";
  if (at(0, 0xff, 0xd8, 0xff)) return "image/jpeg";
  if (at(0, 0x47, 0x49, 0x46, 0x38) && (bytes[4] === 0x37 || bytes[4] === 0x39) && bytes[5] === 0x61) return "image/gif";
  if (at(0, 0x52, 0x49, 0x46, 0x46) && at(8, 0x57, 0x45, 0x42, 0x50)) return "image/webp";
  return null;
}

/** Reads the body, refusing as soon as it grows past `limit` bytes. */
async function readBody(request: Request, limit: number): Promise<Uint8Array<ArrayBuffer>> {
  const declared = Number(request.headers.get("content-length") ?? NaN);
  if (Number.isFinite(declared) && declared > limit) throw new Refusal(413, "Request too large.");
  if (!request.body) return new Uint8Array();
  const reader = request.body.getReader();
  const chunks: Uint8Array[] = [];
  let size = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.byteLength;
    if (size > limit) {
      await reader.cancel();
      throw new Refusal(413, "Request too large.");
    }
    chunks.push(value);
  }
  const out = new Uint8Array(size);
  let offset = 0;
  for (const c of chunks) {
    out.set(c, offset);
    offset += c.byteLength;
  }
  return out;
}

function textField(form: FormData, name: string, required: boolean): string | null {
  const values = form.getAll(name);
  if (values.length > 1) throw new Refusal(400, `Field "${name}" given more than once.`);
  const v = values[0];
  if (v === undefined) {
    if (required) throw new Refusal(400, `Field "${name}" is missing.`);
    return null;
  }
  if (typeof v !== "string") throw new Refusal(400, `Field "${name}" must be text.`);
  return v;
}

async function parseReport(request: Request): Promise<Omit<BugReport, "receivedAt" | "userId">> {
  const contentType = request.headers.get("content-type") ?? "";
  if (!/^multipart\/form-data\s*;/i.test(contentType)) {
    throw new Refusal(415, "Expected a multipart/form-data body.");
  }
  const body = await readBody(request, MAX_BODY_BYTES);
  let form: FormData;
  try {
    form = await new Response(body, { headers: { "content-type": contentType } }).formData();
  } catch {
    throw new Refusal(400, "Malformed multipart body.");
  }

  const type = textField(form, "type", true)!;
  if (!(BUG_REPORT_TYPES as readonly string[]).includes(type)) throw new Refusal(400, "Unknown report type.");

  const description = textField(form, "description", true)!;
  if (description.trim() === "") throw new Refusal(400, "The description is empty.");
  if (description.length > MAX_DESCRIPTION_CHARS) throw new Refusal(400, "The description is too long.");

  const contextText = textField(form, "context", false) ?? "{}";
  if (contextText.length > MAX_CONTEXT_CHARS) throw new Refusal(400, "The context is too long.");
  let context: unknown;
  try {
    context = JSON.parse(contextText);
  } catch {
    throw new Refusal(400, "The context is not valid JSON.");
  }
  if (context === null || typeof context !== "object" || Array.isArray(context)) {
    throw new Refusal(400, "The context must be a JSON object.");
  }

  const logs = textField(form, "logs", false);
  if (logs !== null && new TextEncoder().encode(logs).byteLength > MAX_LOG_BYTES) {
    throw new Refusal(413, "The logs are too large.");
  }

  const screenshots: Screenshot[] = [];
  let total = 0;
  for (const part of form.getAll("screenshots")) {
    if (typeof part === "string") throw new Refusal(400, "Screenshots must be files.");
    total += part.size;
    if (total > MAX_SCREENSHOT_BYTES) throw new Refusal(413, "Screenshots exceed 25 MB in total.");
    const bytes = new Uint8Array(await part.arrayBuffer());
    const kind = sniffImage(bytes);
    if (!kind) throw new Refusal(415, `"${part.name}" is not a PNG, JPEG, GIF or WebP image.`);
    screenshots.push({ name: part.name, contentType: kind, bytes });
  }
  for (const key of new Set(form.keys())) {
    if (!["type", "description", "context", "logs", "screenshots"].includes(key)) {
      throw new Refusal(400, `Unknown field "${key}".`);
    }
  }
  return { type: type as BugReportType, description, context: context as Record<string, unknown>, logs, screenshots };
}

export function createReportBugHandler(deps: HandlerDeps): (request: Request) => Promise<Response> {
  const clock = deps.clock ?? (() => new Date());
  const resolveUser = deps.resolveUser ?? (async () => null);
  const clientAddress = deps.clientAddress ?? defaultClientAddress;

  return async (request) => {
    if (request.method === "OPTIONS") return new Response("ok", { headers: CORS_HEADERS });
    if (request.method !== "POST") return fail(405, "Method not allowed.");
    try {
      let userId: string | null;
      try {
        userId = await resolveUser(request);
      } catch {
        return fail(401, "Invalid session.");
      }
      const parsed = await parseReport(request);

      const key = userId ? `user:${userId}` : `addr:${clientAddress(request) ?? "unknown"}`;
      const now = clock();
      const slot = await deps.rateLimit.take(key, now, REPORTS_PER_WINDOW, WINDOW_MS);
      if (!slot.ok) {
        const seconds = Math.max(1, Math.ceil((slot.retryAt.getTime() - now.getTime()) / 1000));
        return json(429, { retry_after: slot.retryAt.toISOString() }, { "Retry-After": String(seconds) });
      }

      await deps.storage.save({ ...parsed, receivedAt: now.toISOString(), userId });
      return json(200, { ok: true });
    } catch (e) {
      if (e instanceof Refusal) return fail(e.status, e.message);
      return fail(500, "The report could not be stored.");
    }
  };
}

/** Sliding-window limiter in memory: for tests and a single-instance stand-in. */
export class MemoryRateLimitStore implements RateLimitStore {
  private readonly hits = new Map<string, number[]>();

  async take(key: string, now: Date, limit: number, windowMs: number) {
    const t = now.getTime();
    const recent = (this.hits.get(key) ?? []).filter((h) => h > t - windowMs);
    if (recent.length >= limit) {
      this.hits.set(key, recent);
      return { ok: false as const, retryAt: new Date(recent[0] + windowMs) };
    }
    recent.push(t);
    this.hits.set(key, recent);
    return { ok: true as const };
  }
}
