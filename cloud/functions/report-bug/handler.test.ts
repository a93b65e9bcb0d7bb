import { describe, expect, it } from "vitest";
import {
  type BugReport,
  createReportBugHandler,
  MAX_SCREENSHOT_BYTES,
  MemoryRateLimitStore,
} from "./handler.ts";

const PNG: Uint8Array<ArrayBuffer> = Uint8Array.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d]);
const ELF: Uint8Array<ArrayBuffer> = Uint8Array.from([0x7f, 0x45, 0x4c, 0x46, 2, 1, 1, 0]);

function setup(start = "2026-03-01T10:00:00.000Z") {
  const saved: BugReport[] = [];
  let now = new Date(start);
  const handler = createReportBugHandler({
    storage: { save: async (r) => void saved.push(r) },
    rateLimit: new MemoryRateLimitStore(),
    clock: () => now,
    resolveUser: async (req) => req.headers.get("x-test-user"),
  });
  return {
    saved,
    handler,
    advance: (ms: number) => (now = new Date(now.getTime() + ms)),
  };
}

function form(fields: Record<string, string> = {}, files: { name: string; bytes: Uint8Array<ArrayBuffer> }[] = []) {
  const f = new FormData();
  const all = { type: "crash", description: "It broke", context: '{"appVersion":"1.0","handle":""}', ...fields };
  for (const [k, v] of Object.entries(all)) f.append(k, v);
  for (const file of files) f.append("screenshots", new Blob([file.bytes]), file.name);
  return f;
}

function post(body: FormData, headers: Record<string, string> = {}) {
  return new Request("http://functions.local/report-bug", {
    method: "POST",
    body,
    headers: { "x-forwarded-for": "203.0.113.7, 10.0.0.1", ...headers },
  });
}

describe("report-bug", () => {
  it("stores a valid report with its fields, user and screenshots", async () => {
    const { handler, saved } = setup();
    const res = await handler(post(form({ logs: "[t] INFO  [x] hello" }, [{ name: "a.png", bytes: PNG }]), { "x-test-user": "u1" }));
    expect(res.status).toBe(200);
    expect(saved).toHaveLength(1);
    expect(saved[0]).toMatchObject({
      type: "crash",
      description: "It broke",
      context: { appVersion: "1.0", handle: "" },
      logs: "[t] INFO  [x] hello",
      userId: "u1",
      receivedAt: "2026-03-01T10:00:00.000Z",
    });
    expect(saved[0].screenshots.map((s) => [s.name, s.contentType, s.bytes.length])).toEqual([["a.png", "image/png", PNG.length]]);
  });

  it("answers the fourth report within an hour with 429 and an ISO retry_after", async () => {
    const { handler, advance } = setup();
    for (let i = 0; i < 3; i++) {
      expect((await handler(post(form()))).status).toBe(200);
      advance(10 * 60 * 1000);
    }
    const res = await handler(post(form()));
    expect(res.status).toBe(429);
    const body = await res.json();
    expect(body).toEqual({ retry_after: "2026-03-01T11:00:00.000Z" });
    expect(new Date(body.retry_after).toISOString()).toBe(body.retry_after);
    // Once the first report leaves the hour, one more is accepted.
    advance(30 * 60 * 1000);
    expect((await handler(post(form()))).status).toBe(200);
  });

  it("limits a signed-in user across addresses and signed-out callers by address", async () => {
    const { handler } = setup();
    for (let i = 0; i < 3; i++) {
      await handler(post(form(), { "x-test-user": "u1", "x-forwarded-for": `198.51.100.${i}` }));
    }
    expect((await handler(post(form(), { "x-test-user": "u1", "x-forwarded-for": "198.51.100.9" }))).status).toBe(429);
    expect((await handler(post(form(), { "x-test-user": "u2" }))).status).toBe(200);
    expect((await handler(post(form()))).status).toBe(200);
  });

  it("accepts screenshots of exactly 26,214,400 bytes and refuses one byte more", async () => {
    const big = (n: number) => {
      const b = new Uint8Array(n);
      b.set(PNG);
      return b;
    };
    const { handler, saved } = setup();
    const ok = await handler(post(form({}, [{ name: "a.png", bytes: big(MAX_SCREENSHOT_BYTES - 100) }, { name: "b.png", bytes: big(100) }])));
    expect(ok.status).toBe(200);
    const over = await handler(post(form({}, [{ name: "a.png", bytes: big(MAX_SCREENSHOT_BYTES - 100) }, { name: "b.png", bytes: big(101) }])));
    expect(over.status).toBe(413);
    expect(saved).toHaveLength(1);
  });

  it.each([
    ["JPEG", [0xff, 0xd8, 0xff, 0xe0, 0, 0x10], "image/jpeg"],
    ["GIF", [0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0], "image/gif"],
    ["WebP", [0x52, 0x49, 0x46, 0x46, 4, 0, 0, 0, 0x57, 0x45, 0x42, 0x50], "image/webp"],
  ])("takes a %s screenshot by its content, whatever its name", async (_kind, bytes, type) => {
    const { handler, saved } = setup();
    const res = await handler(post(form({}, [{ name: "shot.png", bytes: Uint8Array.from(bytes) }])));
    expect(res.status).toBe(200);
    expect(saved[0].screenshots[0].contentType).toBe(type);
  });

  it.each([
    ["an SVG (script-capable) image", form({}, [{ name: "a.svg", bytes: new TextEncoder().encode("<svg onload=alert(1)>") as Uint8Array<ArrayBuffer> }]), 415],
    ["an executable renamed .png", form({}, [{ name: "shot.png", bytes: ELF }]), 415],
    ["a blank description", form({ description: " \n\t " }), 400],
    ["a missing description", (() => { const f = form(); f.delete("description"); return f; })(), 400],
    ["an unknown type", form({ type: "feature" }), 400],
    ["a context that is not a JSON object", form({ context: "[1,2]" }), 400],
    ["a screenshot sent as text", form({ screenshots: "not a file" }), 400],
  ])("refuses %s without storing or counting it", async (_name, body, status) => {
    const { handler, saved } = setup();
    const res = await handler(post(body));
    expect(res.status).toBe(status);
    expect((await res.json()).error).toEqual(expect.any(String));
    expect(saved).toHaveLength(0);
    for (let i = 0; i < 3; i++) expect((await handler(post(form()))).status).toBe(200);
  });

  it("refuses a body that is not multipart, other methods, and an oversize declared length", async () => {
    const { handler } = setup();
    const jsonReq = new Request("http://x/report-bug", { method: "POST", body: "{}", headers: { "content-type": "application/json" } });
    expect((await handler(jsonReq)).status).toBe(415);
    expect((await handler(new Request("http://x/report-bug"))).status).toBe(405);
    const huge = new Request("http://x/report-bug", {
      method: "POST",
      body: "x",
      headers: { "content-type": "multipart/form-data; boundary=b", "content-length": String(200 * 1024 * 1024) },
    });
    expect((await handler(huge)).status).toBe(413);
    const pre = await handler(new Request("http://x/report-bug", { method: "OPTIONS" }));
    expect(pre.status).toBe(200);
    expect(pre.headers.get("access-control-allow-origin")).toBe("*");
  });

  it("answers 500 without detail when storage fails", async () => {
    const handler = createReportBugHandler({
      storage: { save: async () => { throw new Error("bucket down: secret-path"); } },
      rateLimit: new MemoryRateLimitStore(),
    });
    const res = await handler(post(form()));
    expect(res.status).toBe(500);
    expect(JSON.stringify(await res.json())).not.toContain("secret");
  });
});
