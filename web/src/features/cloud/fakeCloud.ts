// Test-only interception of the cloud client's requests: a route table answers, every
// request is recorded, anything unrouted answers 404.
import { vi } from "vitest";

export interface SeenRequest {
  method: string;
  path: string;
  query: URLSearchParams;
  body: unknown;
}

export type Route = (request: SeenRequest) => Response | Promise<Response>;

export function json(status: number, body: unknown): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { "content-type": "application/json", "x-supabase-api-version": "2024-01-01" },
  });
}

/** Token-shaped texts a test can look for later (deliberately not JWT-shaped but the access token). */
export function sessionBody(userId: string, email: string, tag = "a") {
  const part = (value: object) => btoa(JSON.stringify(value)).replace(/=+$/, "").replace(/\+/g, "-").replace(/\//g, "_");
  const exp = Math.floor(Date.now() / 1000) + 3600;
  return {
    access_token: `${part({ alg: "HS256", typ: "JWT" })}.${part({ sub: userId, exp, role: "authenticated", session_id: tag })}.sig${tag}`,
    refresh_token: `refresh-secret-${tag}`,
    token_type: "bearer",
    expires_in: 3600,
    expires_at: exp,
    user: { id: userId, aud: "authenticated", email, identities: [{ provider: "email" }], app_metadata: {}, user_metadata: {} },
  };
}

export function profileRow(id: string) {
  return { id, handle: null, upload_mode: null, onboarding_completed: false };
}

export const NO_ROW = () => json(406, { code: "PGRST116", message: "JSON object requested, multiple (or no) rows returned", details: "The result contains 0 rows", hint: null });

export function interceptCloud(routes: Record<string, Route>) {
  const seen: SeenRequest[] = [];
  const fetchStub = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const request = input instanceof Request ? input : new Request(input, init);
    const url = new URL(request.url);
    const text = await request.text();
    let body: unknown = text;
    try {
      body = text ? JSON.parse(text) : null;
    } catch {
      // kept as text
    }
    const entry: SeenRequest = { method: request.method, path: url.pathname, query: url.searchParams, body };
    seen.push(entry);
    const grant = url.searchParams.get("grant_type");
    const route = routes[`${request.method} ${url.pathname}${grant ? `?grant_type=${grant}` : ""}`] ?? routes[`${request.method} ${url.pathname}`];
    return route ? route(entry) : json(404, { message: "not routed" });
  });
  vi.stubGlobal("fetch", fetchStub);
  return {
    seen,
    paths: () => seen.map((r) => `${r.method} ${r.path}`),
  };
}
