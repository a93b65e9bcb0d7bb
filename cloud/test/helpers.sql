-- Test helpers: act as the platform's REST layer does for each request (role + JWT claims,
-- both local to the transaction), and make accounts.
create schema if not exists tests;
grant usage on schema tests to anon, authenticated, service_role;

create or replace function tests.create_user(p_email text) returns uuid
language sql security definer set search_path = ''
as $$
  insert into auth.users (email) values (p_email) returning id
$$;

create or replace function tests.act_as(p_user uuid) returns void
language plpgsql
as $$
begin
  perform set_config('request.jwt.claims',
    jsonb_build_object('sub', p_user, 'role', 'authenticated', 'aud', 'authenticated')::text, true);
  set local role authenticated;
end
$$;

create or replace function tests.act_as_anon() returns void
language plpgsql
as $$
begin
  perform set_config('request.jwt.claims', jsonb_build_object('role', 'anon')::text, true);
  set local role anon;
end
$$;

create or replace function tests.act_as_service() returns void
language plpgsql
as $$
begin
  perform set_config('request.jwt.claims', jsonb_build_object('role', 'service_role')::text, true);
  set local role service_role;
end
$$;

create or replace function tests.reset() returns void
language plpgsql
as $$
begin
  reset role;
  perform set_config('request.jwt.claims', '', true);
end
$$;

grant execute on all functions in schema tests to anon, authenticated, service_role;

-- Uploads a fixture player's runs as the interface does (row insert as the user, then the raw
-- document through process_run_upload). Answers the number of rows created.
create or replace function tests.upload_fixture(p_player text, p_user uuid, p_visibility text) returns integer
language plpgsql
as $$
declare
  f record;
  new_id uuid;
  n integer := 0;
begin
  perform tests.act_as(p_user);
  for f in select * from tests.fixture_runs where player = p_player order by file loop
    insert into public.runs (user_id, seed, "character", characters, player_count, ascension, game_mode, result,
                             killed_by, killed_by_type, last_act, acts_reached, final_hp, final_max_hp, final_gold,
                             total_gold_gained, run_time, build_id, start_time, visibility)
    select p_user, r.seed, r."character", r.characters, r.player_count, r.ascension, r.game_mode, r.result,
           r.killed_by, r.killed_by_type, r.last_act, r.acts_reached, r.final_hp, r.final_max_hp, r.final_gold,
           r.total_gold_gained, r.run_time, r.build_id, r.start_time, p_visibility
    from jsonb_populate_record(null::public.runs, f.run_row) r
    on conflict (seed, "character", start_time) do nothing
    returning id into new_id;
    if new_id is not null then
      perform public.process_run_upload(new_id, f.raw);
      n := n + 1;
    end if;
  end loop;
  perform tests.reset();
  return n;
end
$$;

-- Two players with disjoint runs: "Shadow" shares anonymously, "Switcher" shares publicly and
-- then switches to private the way the account page does (profile, then the rows' visibility).
-- p_switch false leaves Switcher public.
create or replace function tests.community_setup(p_switch boolean default true) returns void
language plpgsql
as $$
declare
  shadow uuid := tests.create_user('shadow@example.com');
  switcher uuid := tests.create_user('switcher@example.com');
begin
  update public.profiles set handle = 'Shadow', upload_mode = 'anonymous', onboarding_completed = true where id = shadow;
  update public.profiles set handle = 'Switcher', upload_mode = 'public', onboarding_completed = true where id = switcher;
  perform tests.upload_fixture('anon', shadow, 'anonymous');
  perform tests.upload_fixture('priv', switcher, 'public');
  if p_switch then
    perform tests.act_as(switcher);
    update public.profiles set upload_mode = 'private' where id = switcher;
    update public.runs set visibility = 'private' where user_id = switcher;
    perform tests.reset();
  end if;
  perform tests.act_as_service();
  perform public.refresh_community_stats();
  perform tests.reset();
end
$$;

grant execute on all functions in schema tests to anon, authenticated, service_role;
