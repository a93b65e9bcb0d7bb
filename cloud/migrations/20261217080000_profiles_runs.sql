-- Accounts and uploaded runs.
-- The API roles get only what is granted here: the platform's default privileges would otherwise
-- hand every new table and function to anon and authenticated.

-- Profiles ---------------------------------------------------------------------------------------

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  handle text,
  upload_mode text not null default 'private',
  onboarding_completed boolean not null default false,
  created_at timestamptz not null default now(),
  updated_at timestamptz not null default now(),
  constraint profiles_handle_rule check (handle ~ '^[a-zA-Z0-9]{3,20}$'),
  constraint profiles_upload_mode check (upload_mode in ('public', 'anonymous', 'private'))
);
create unique index profiles_handle_lower_key on public.profiles (lower(handle));

alter table public.profiles enable row level security;
revoke all on public.profiles from public, anon, authenticated;
grant select on public.profiles to authenticated;
-- The handle is changed through set_handle only.
grant update (upload_mode, onboarding_completed) on public.profiles to authenticated;
grant all on public.profiles to service_role;

create policy profiles_select_own on public.profiles
  for select to authenticated using (id = (select auth.uid()));
create policy profiles_update_own on public.profiles
  for update to authenticated
  using (id = (select auth.uid())) with check (id = (select auth.uid()));

create function public.touch_updated_at() returns trigger
language plpgsql set search_path = ''
as $$
begin
  new.updated_at := now();
  return new;
end
$$;
revoke all on function public.touch_updated_at() from public, anon, authenticated;

create trigger profiles_touch before update on public.profiles
  for each row execute function public.touch_updated_at();

-- Every new account gets its profile row.
create function public.handle_new_user() returns trigger
language plpgsql security definer set search_path = ''
as $$
begin
  insert into public.profiles (id) values (new.id) on conflict (id) do nothing;
  return new;
end
$$;
revoke all on function public.handle_new_user() from public, anon, authenticated;

create trigger on_auth_user_created after insert on auth.users
  for each row execute function public.handle_new_user();

-- Runs -------------------------------------------------------------------------------------------

-- Short, URL-safe share id (10 characters of base 62 from a random UUID's bytes).
create function public.new_short_id() returns text
language sql volatile set search_path = ''
as $$
  select string_agg(
           substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz',
                  get_byte(b, i) % 62 + 1, 1), '' order by i)
  from (select uuid_send(gen_random_uuid()) as b) r, generate_series(0, 9) as i
$$;
revoke all on function public.new_short_id() from public, anon, authenticated;
-- Evaluated as the inserting user (column default).
grant execute on function public.new_short_id() to authenticated, service_role;

create table public.runs (
  id uuid primary key default gen_random_uuid(),
  short_id text not null unique default public.new_short_id(),
  user_id uuid not null default auth.uid() references auth.users (id) on delete cascade,
  seed text not null,
  "character" text not null,
  characters text[] not null default '{}',
  player_count integer not null default 1,
  ascension integer not null default 0,
  game_mode text not null default '',
  result text not null,
  killed_by text not null default '',
  killed_by_type text not null default '',
  last_act text not null default '',
  acts_reached integer not null default 0,
  final_hp integer not null default 0,
  final_max_hp integer not null default 0,
  final_gold integer not null default 0,
  total_gold_gained integer not null default 0,
  run_time bigint not null default 0,
  build_id text not null default '',
  start_time bigint not null,
  visibility text not null default 'public',
  notes text,
  created_at timestamptz not null default now(),
  constraint runs_identity_key unique (seed, "character", start_time),
  constraint runs_result check (result in ('win', 'loss', 'abandon')),
  constraint runs_visibility check (visibility in ('public', 'anonymous', 'private')),
  constraint runs_player_count check (player_count >= 1),
  constraint runs_run_time check (run_time >= 0),
  constraint runs_start_time check (start_time >= 0),
  constraint runs_text_sizes check (
    length(seed) <= 200 and length("character") <= 200 and length(game_mode) <= 200
    and length(killed_by) <= 200 and length(killed_by_type) <= 200 and length(last_act) <= 200
    and length(build_id) <= 200 and cardinality(characters) <= 16),
  constraint runs_notes_size check (notes is null or length(notes) <= 20000)
);
create index runs_user_id_idx on public.runs (user_id);

alter table public.runs enable row level security;
revoke all on public.runs from public, anon, authenticated;
grant select on public.runs to anon, authenticated;
grant insert (user_id, seed, "character", characters, player_count, ascension, game_mode, result,
              killed_by, killed_by_type, last_act, acts_reached, final_hp, final_max_hp,
              final_gold, total_gold_gained, run_time, build_id, start_time, visibility)
  on public.runs to authenticated;
-- The owner may change how a row is shared and its notes, nothing else.
grant update (visibility, notes) on public.runs to authenticated;
grant all on public.runs to service_role;

create policy runs_select_public on public.runs
  for select to anon, authenticated using (visibility = 'public');
create policy runs_select_own on public.runs
  for select to authenticated using (user_id = (select auth.uid()));
create policy runs_insert_own on public.runs
  for insert to authenticated with check (user_id = (select auth.uid()));
create policy runs_update_own on public.runs
  for update to authenticated
  using (user_id = (select auth.uid())) with check (user_id = (select auth.uid()));

-- Handle procedures ------------------------------------------------------------------------------

create function public.check_handle_available(desired_handle text) returns boolean
language plpgsql stable security definer set search_path = ''
as $$
begin
  if desired_handle is null or desired_handle !~ '^[a-zA-Z0-9]{3,20}$' then
    return false;
  end if;
  return not exists (
    select 1 from public.profiles p
    where lower(p.handle) = lower(desired_handle)
      and p.id is distinct from auth.uid());
end
$$;

create function public.set_handle(desired_handle text) returns jsonb
language plpgsql volatile security definer set search_path = ''
as $$
declare
  me uuid := auth.uid();
  saved text;
begin
  if me is null then
    return jsonb_build_object('error', 'Not signed in.');
  end if;
  if desired_handle is null or desired_handle !~ '^[a-zA-Z0-9]{3,20}$' then
    return jsonb_build_object('error', 'Handle must be 3-20 ASCII letters or digits.');
  end if;
  begin
    update public.profiles set handle = desired_handle where id = me returning handle into saved;
  exception when unique_violation then
    return jsonb_build_object('error', 'This handle is already taken.');
  end;
  if saved is null then
    return jsonb_build_object('error', 'Profile not found.');
  end if;
  return jsonb_build_object('handle', saved);
end
$$;

-- Removes the caller's account; profile, runs and everything derived from them go with it.
create function public.delete_own_account() returns void
language plpgsql volatile security definer set search_path = ''
as $$
declare
  me uuid := auth.uid();
begin
  if me is null then
    raise exception 'Not signed in.' using errcode = '42501';
  end if;
  delete from auth.users where id = me;
end
$$;

revoke all on function public.check_handle_available(text) from public, anon, authenticated;
revoke all on function public.set_handle(text) from public, anon, authenticated;
revoke all on function public.delete_own_account() from public, anon, authenticated;
grant execute on function public.check_handle_available(text) to authenticated, service_role;
grant execute on function public.set_handle(text) to authenticated, service_role;
grant execute on function public.delete_own_account() to authenticated, service_role;
