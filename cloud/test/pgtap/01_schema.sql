-- The schema the interface relies on: tables, columns, views, procedures with their exact
-- identity arguments, and what each API role may touch.
begin;
select plan(23);

select columns_are('public', 'profiles',
  array['id', 'handle', 'upload_mode', 'onboarding_completed', 'created_at', 'updated_at'], 'profiles columns');
select columns_are('public', 'runs',
  array['id', 'short_id', 'user_id', 'seed', 'character', 'characters', 'player_count', 'ascension', 'game_mode',
        'result', 'killed_by', 'killed_by_type', 'last_act', 'acts_reached', 'final_hp', 'final_max_hp', 'final_gold',
        'total_gold_gained', 'run_time', 'build_id', 'start_time', 'visibility', 'notes', 'created_at'], 'runs columns');
select col_is_unique('public', 'runs', array['seed', 'character', 'start_time'], 'runs unique on (seed, character, start_time)');
select ok((select bool_and(relrowsecurity) from pg_class where oid in ('public.profiles'::regclass, 'public.runs'::regclass)),
  'row security is on for profiles and runs');

select materialized_views_are('public', array[
  'community_overview', 'community_winrates', 'community_death_stats', 'community_deck_sizes', 'community_stats_metadata',
  'community_damage_taken', 'community_daily_stats', 'community_hp_by_act', 'community_death_hp', 'community_gold_by_act',
  'community_run_duration', 'community_player_leaderboard'], 'the twelve community views');
select is(
  (select array_agg(c.relname order by c.relname) from pg_class c join pg_namespace n on n.oid = c.relnamespace
   where n.nspname = 'public' and c.relkind = 'm' and has_table_privilege('anon', c.oid, 'SELECT')),
  (select array_agg(c.relname order by c.relname) from pg_class c join pg_namespace n on n.oid = c.relnamespace
   where n.nspname = 'public' and c.relkind = 'm'),
  'anon reads every community view');

select is(
  (select jsonb_agg(jsonb_build_array(p.proname, pg_get_function_identity_arguments(p.oid)) order by p.proname)
   from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname = 'public' and p.proname in ('process_run_upload', 'check_handle_available', 'set_handle',
     'delete_own_account', 'get_card_pick_rates', 'get_card_victory_correlation', 'get_relic_stats', 'get_potion_stats',
     'get_player_title_stats', 'get_title_global_stats')),
  jsonb_build_array(
    jsonb_build_array('check_handle_available', 'desired_handle text'),
    jsonb_build_array('delete_own_account', ''),
    jsonb_build_array('get_card_pick_rates', 'p_character text, p_game_mode text, p_player_count_mode text, p_ascension_min integer, p_ascension_max integer, p_build_id text'),
    jsonb_build_array('get_card_victory_correlation', 'p_character text, p_game_mode text, p_player_count_mode text, p_ascension_min integer, p_ascension_max integer, p_build_id text'),
    jsonb_build_array('get_player_title_stats', 'p_handle text'),
    jsonb_build_array('get_potion_stats', 'p_character text, p_game_mode text, p_player_count_mode text, p_ascension_min integer, p_ascension_max integer, p_build_id text'),
    jsonb_build_array('get_relic_stats', 'p_character text, p_game_mode text, p_player_count_mode text, p_ascension_min integer, p_ascension_max integer, p_build_id text'),
    jsonb_build_array('get_title_global_stats', ''),
    jsonb_build_array('process_run_upload', 'p_run_id uuid, p_raw_data jsonb'),
    jsonb_build_array('set_handle', 'desired_handle text')),
  'the ten procedures, each once, with their exact identity arguments');

select is(
  (select count(*)::int from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname = 'public' and p.proname like 'get\_%' and p.pronargs = 6
     and pg_get_function_arguments(p.oid) = 'p_character text DEFAULT NULL::text, p_game_mode text DEFAULT NULL::text, '
       || 'p_player_count_mode text DEFAULT NULL::text, p_ascension_min integer DEFAULT NULL::integer, '
       || 'p_ascension_max integer DEFAULT NULL::integer, p_build_id text DEFAULT NULL::text'),
  4, 'every option of the four community procedures defaults to null');

select is(pg_get_function_result('get_relic_stats'::regproc),
  'TABLE("character" text, relic_id text, runs_with integer, wins_with integer, losses_with integer)',
  'procedure results name the "character" column quoted');

-- What each role may do ----------------------------------------------------------------------------
select table_privs_are('public', 'profiles', 'anon', '{}', 'anon has no access to profiles');
select table_privs_are('public', 'profiles', 'authenticated', array['SELECT'], 'authenticated may only read profiles as a whole');
select is(
  (select array_agg(attname::text order by attname) from pg_attribute
   where attrelid = 'public.profiles'::regclass and attnum > 0 and not attisdropped
     and has_column_privilege('authenticated', attrelid, attnum, 'UPDATE')),
  array['onboarding_completed', 'upload_mode'], 'authenticated updates upload_mode and onboarding_completed only');
select table_privs_are('public', 'runs', 'anon', array['SELECT'], 'anon only reads runs');
select table_privs_are('public', 'runs', 'authenticated', array['SELECT'], 'authenticated has no table-wide write on runs');
select is(
  (select array_agg(attname::text order by attname) from pg_attribute
   where attrelid = 'public.runs'::regclass and attnum > 0 and not attisdropped
     and has_column_privilege('authenticated', attrelid, attnum, 'UPDATE')),
  array['notes', 'visibility'], 'authenticated updates visibility and notes only');
select is(
  (select array_agg(attname::text order by attname) from pg_attribute
   where attrelid = 'public.runs'::regclass and attnum > 0 and not attisdropped
     and has_column_privilege('authenticated', attrelid, attnum, 'INSERT')),
  array['acts_reached', 'ascension', 'build_id', 'character', 'characters', 'final_gold', 'final_hp', 'final_max_hp',
        'game_mode', 'killed_by', 'killed_by_type', 'last_act', 'player_count', 'result', 'run_time', 'seed',
        'start_time', 'total_gold_gained', 'user_id', 'visibility'],
  'authenticated inserts the run row columns only (no id, short_id, notes or created_at)');
select ok(not has_schema_privilege('anon', 'private', 'USAGE') and not has_schema_privilege('authenticated', 'private', 'USAGE'),
  'the raw documents and facts are out of the API roles'' reach');
select ok(not has_table_privilege('anon', 'public.bug_reports', 'SELECT') and not has_table_privilege('authenticated', 'public.bug_reports', 'INSERT'),
  'bug reports are the function''s alone');

select is(
  (select array_agg(p.proname::text order by p.proname) from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname = 'public' and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
     and has_function_privilege('anon', p.oid, 'EXECUTE')),
  array['get_card_pick_rates', 'get_card_victory_correlation', 'get_player_title_stats', 'get_potion_stats',
        'get_relic_stats', 'get_title_global_stats'],
  'anon executes the community and title procedures only');
select is(
  (select array_agg(p.proname::text order by p.proname) from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname = 'public' and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
     and has_function_privilege('authenticated', p.oid, 'EXECUTE')),
  array['check_handle_available', 'delete_own_account', 'get_card_pick_rates', 'get_card_victory_correlation',
        'get_player_title_stats', 'get_potion_stats', 'get_relic_stats', 'get_title_global_stats', 'new_short_id',
        'process_run_upload', 'set_handle'],
  'authenticated executes the account, upload, community and title procedures');
select ok(has_function_privilege('service_role', 'public.refresh_community_stats()', 'EXECUTE')
          and not has_function_privilege('authenticated', 'public.refresh_community_stats()', 'EXECUTE'),
  'only the service role refreshes the community views');
select is(
  (select count(*)::int from pg_proc p join pg_namespace n on n.oid = p.pronamespace
   where n.nspname in ('public', 'private') and p.prosecdef
     and not coalesce(array_to_string(p.proconfig, ',') like '%search_path=""%', false)),
  0, 'every security definer function pins an empty search_path');
select is((select count(*)::int from pg_proc p join pg_namespace n on n.oid = p.pronamespace
           where n.nspname = 'public' and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e')
           group by p.proname order by 1 desc limit 1), 1, 'no function is overloaded');

select * from finish();
rollback;
