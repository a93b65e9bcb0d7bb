-- Bug reports sent through the report-bug function. Only the function (service role) reads or
-- writes them; screenshots go to the private storage bucket "bug-reports", their paths here.

create table public.bug_reports (
  id uuid primary key default gen_random_uuid(),
  created_at timestamptz not null default now(),
  user_id uuid references auth.users (id) on delete set null,
  type text not null check (type in ('upload', 'display', 'stats', 'account', 'translation', 'performance', 'crash', 'other')),
  description text not null check (btrim(description) <> '' and length(description) <= 20000),
  context jsonb not null default '{}'::jsonb check (jsonb_typeof(context) = 'object'),
  logs text,
  screenshot_paths text[] not null default '{}'
);

alter table public.bug_reports enable row level security;
revoke all on public.bug_reports from public, anon, authenticated;
grant all on public.bug_reports to service_role;

-- Rate limit: one slot row per accepted report and key ("user:<id>" or "addr:<client address>"),
-- kept only while inside the window.
create table public.bug_report_slots (
  limit_key text not null,
  taken_at timestamptz not null
);
create index bug_report_slots_key_idx on public.bug_report_slots (limit_key, taken_at);
alter table public.bug_report_slots enable row level security;
revoke all on public.bug_report_slots from public, anon, authenticated;
grant all on public.bug_report_slots to service_role;

-- Takes a slot atomically: null when taken, else the time at which the oldest slot of the key
-- leaves the window (the report must then be refused).
create function public.take_bug_report_slot(p_limit_key text, p_limit integer, p_window interval)
returns timestamptz
language plpgsql volatile security definer set search_path = ''
as $$
declare
  oldest timestamptz;
  n integer;
begin
  if p_limit_key is null or p_limit is null or p_limit < 1 or p_window is null then
    raise exception 'take_bug_report_slot: key, limit and window are required' using errcode = '22023';
  end if;
  perform pg_advisory_xact_lock(hashtextextended('bug_report_slot:' || p_limit_key, 0));
  delete from public.bug_report_slots where taken_at <= now() - p_window;
  select count(*), min(taken_at) into n, oldest
  from public.bug_report_slots where limit_key = p_limit_key;
  if n >= p_limit then
    return oldest + p_window;
  end if;
  insert into public.bug_report_slots (limit_key, taken_at) values (p_limit_key, now());
  return null;
end
$$;
revoke all on function public.take_bug_report_slot(text, integer, interval) from public, anon, authenticated;
grant execute on function public.take_bug_report_slot(text, integer, interval) to service_role;
