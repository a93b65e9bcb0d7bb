// Platform entry of the report-bug function (Deno on the hosted platform). Wires the handler to
// the project's database and storage with the service key the platform injects; nothing here
// is tested under Node beyond the handler itself.
import { createClient } from "jsr:@supabase/supabase-js@2";
import { type BugReport, createReportBugHandler } from "./handler.ts";

const admin = createClient(Deno.env.get("SUPABASE_URL")!, Deno.env.get("SUPABASE_SERVICE_ROLE_KEY")!, {
  auth: { persistSession: false, autoRefreshToken: false },
});

const BUCKET = "bug-reports";

async function save(report: BugReport): Promise<void> {
  const id = crypto.randomUUID();
  const paths: string[] = [];
  for (const [i, shot] of report.screenshots.entries()) {
    const ext = shot.contentType.slice("image/".length);
    const path = `${report.receivedAt.slice(0, 10)}/${id}/${i}.${ext}`; // the client's file name is never a path
    const { error } = await admin.storage.from(BUCKET).upload(path, shot.bytes, { contentType: shot.contentType });
    if (error) throw error;
    paths.push(path);
  }
  const { error } = await admin.from("bug_reports").insert({
    id,
    created_at: report.receivedAt,
    user_id: report.userId,
    type: report.type,
    description: report.description,
    context: { ...report.context, screenshot_names: report.screenshots.map((s) => s.name) },
    logs: report.logs,
    screenshot_paths: paths,
  });
  if (error) throw error;
}

const handler = createReportBugHandler({
  storage: { save },
  rateLimit: {
    async take(key, _now, limit, windowMs) {
      const { data, error } = await admin.rpc("take_bug_report_slot", {
        p_limit_key: key,
        p_limit: limit,
        p_window: `${Math.round(windowMs / 1000)} seconds`,
      });
      if (error) throw error;
      return data ? { ok: false, retryAt: new Date(data) } : { ok: true };
    },
  },
  // A signed-out caller sends the publishable key as its token: no user, limited by address.
  async resolveUser(request) {
    const token = request.headers.get("authorization")?.replace(/^Bearer\s+/i, "");
    if (!token) return null;
    const { data, error } = await admin.auth.getUser(token);
    return error || !data.user ? null : data.user.id;
  },
});

Deno.serve(handler);
