-- Community figures from fixture runs of two players with disjoint runs: "Shadow" shares
-- anonymously; "Switcher" shares publicly, then switches to private. After a refresh the views
-- and procedures hold Shadow's runs only.
begin;
select plan(27);
select tests.community_setup(false);

select results_eq($$ select total_runs, total_contributors from community_stats_metadata where id = 1 $$,
  $$ values (11, 2) $$, 'before the switch both players count');
select results_eq($$ select handle, best_win_streak, total_runs from community_player_leaderboard order by rank $$,
  $$ values ('Switcher'::text, 3, 3), (null, 2, 8) $$, 'the leaderboard names the public player only');

select id as switcher from auth.users where email = 'switcher@example.com' \gset
select tests.act_as(:'switcher');
update profiles set upload_mode = 'private' where id = :'switcher';
update runs set visibility = 'private' where user_id = :'switcher';
select tests.reset();
select results_eq($$ select total_runs from community_stats_metadata $$, $$ values (11) $$,
  'the figures keep the switched rows until the next refresh');
select tests.act_as_service();
select refresh_community_stats();
select tests.reset();

select tests.act_as_anon();

select results_eq($$ select id, total_runs, total_contributors, last_refreshed_at is not null from community_stats_metadata $$,
  $$ values (1, 8, 1, true) $$, 'metadata row 1 after the refresh: the private player''s rows are gone');

select results_eq($$ select * from community_overview order by game_mode, player_count $$,
  $$ values ('standard', 1, 6, 3, 3, 0, 2253.00, 0.83), ('standard', 3, 1, 0, 0, 1, 4584.00, 3.00),
            ('standard', 4, 1, 1, 0, 0, 3042.00, 0.00) $$,
  'community_overview');

select results_eq($$ select * from community_winrates order by 1, 2, 3, 4, 5 $$,
  $$ values ('CHARACTER.CARTOGRAPHER', 0, 'v0.106.2', 'standard', 1, 1, 1, 0, 2),
            ('CHARACTER.CARTOGRAPHER', 0, 'v0.106.2', 'standard', 4, 1, 0, 0, 1),
            ('CHARACTER.CARTOGRAPHER', 1, 'v0.106.2', 'standard', 1, 1, 0, 0, 1),
            ('CHARACTER.HEXBLADE', 3, 'v0.106.2', 'standard', 1, 0, 1, 0, 1),
            ('CHARACTER.HEXBLADE', 3, 'v0.106.2', 'standard', 3, 0, 0, 1, 1),
            ('CHARACTER.TINKER', 1, 'v0.106.2', 'standard', 1, 0, 1, 0, 1),
            ('CHARACTER.WARDEN', 0, 'v0.106.2', 'standard', 1, 1, 0, 0, 1) $$,
  'community_winrates');

select results_eq($$ select * from community_death_stats order by 1 $$,
  $$ values ('ENCOUNTER.ASHEN_BELL_NORMAL', 'monster', 'ACT.MIREWOOD', 'CHARACTER.TINKER', 1, 'v0.106.2', 'standard', 1, 1),
            ('ENCOUNTER.DUSK_DRAKE_NORMAL', 'monster', 'ACT.SUNKEN_DOCKS', 'CHARACTER.HEXBLADE', 3, 'v0.106.2', 'standard', 1, 1),
            ('ENCOUNTER.QUIET_YOKE_NORMAL', 'monster', 'ACT.MIREWOOD', 'CHARACTER.CARTOGRAPHER', 0, 'v0.106.2', 'standard', 1, 1) $$,
  'community_death_stats');

select results_eq($$ select * from community_deck_sizes order by 1, 3, 4, 6 $$,
  $$ values ('CHARACTER.CARTOGRAPHER', 'v0.106.2', 'loss', 19, 'standard', 1, 1),
            ('CHARACTER.CARTOGRAPHER', 'v0.106.2', 'win', 33, 'standard', 1, 1),
            ('CHARACTER.CARTOGRAPHER', 'v0.106.2', 'win', 34, 'standard', 4, 1),
            ('CHARACTER.CARTOGRAPHER', 'v0.106.2', 'win', 38, 'standard', 1, 1),
            ('CHARACTER.HEXBLADE', 'v0.106.2', 'abandon', 24, 'standard', 3, 1),
            ('CHARACTER.HEXBLADE', 'v0.106.2', 'loss', 15, 'standard', 1, 1),
            ('CHARACTER.TINKER', 'v0.106.2', 'loss', 13, 'standard', 1, 1),
            ('CHARACTER.WARDEN', 'v0.106.2', 'win', 30, 'standard', 1, 1) $$,
  'community_deck_sizes');

select results_eq($$ select day::text, "character", game_mode, player_count, wins, total_runs from community_daily_stats order by 1, 2, 4 $$,
  $$ values ('2026-01-01', 'CHARACTER.CARTOGRAPHER', 'standard', 1, 1, 2), ('2026-01-01', 'CHARACTER.CARTOGRAPHER', 'standard', 4, 1, 1),
            ('2026-01-01', 'CHARACTER.HEXBLADE', 'standard', 3, 0, 1), ('2026-01-01', 'CHARACTER.TINKER', 'standard', 1, 0, 1),
            ('2026-01-02', 'CHARACTER.CARTOGRAPHER', 'standard', 1, 1, 1), ('2026-01-02', 'CHARACTER.HEXBLADE', 'standard', 1, 0, 1),
            ('2026-01-02', 'CHARACTER.WARDEN', 'standard', 1, 1, 1) $$,
  'community_daily_stats (UTC days)');

select results_eq($$ select act_index, result, "character", player_count, avg_hp, run_count from community_hp_by_act order by 1, 2, 3, 4 $$,
  $$ values (0, 'loss', 'CHARACTER.CARTOGRAPHER', 1, 26.50, 1), (0, 'loss', 'CHARACTER.HEXBLADE', 1, 34.43, 1),
            (0, 'loss', 'CHARACTER.TINKER', 1, 55.50, 1), (0, 'win', 'CHARACTER.CARTOGRAPHER', 1, 56.43, 2),
            (0, 'win', 'CHARACTER.CARTOGRAPHER', 4, 59.81, 1), (0, 'win', 'CHARACTER.WARDEN', 1, 79.33, 1),
            (1, 'win', 'CHARACTER.CARTOGRAPHER', 1, 44.32, 2), (1, 'win', 'CHARACTER.CARTOGRAPHER', 4, 42.13, 1),
            (1, 'win', 'CHARACTER.WARDEN', 1, 75.50, 1), (2, 'win', 'CHARACTER.CARTOGRAPHER', 1, 38.27, 2),
            (2, 'win', 'CHARACTER.CARTOGRAPHER', 4, 35.56, 1), (2, 'win', 'CHARACTER.WARDEN', 1, 74.24, 1) $$,
  'community_hp_by_act (abandoned runs left out)');

select results_eq($$ select act_index, result, "character", player_count, avg_gained, avg_stolen, avg_spent, avg_lost, run_count
                     from community_gold_by_act order by 1, 2, 3, 4 $$,
  $$ values (0, 'loss', 'CHARACTER.CARTOGRAPHER', 1, 13.75, 0.00, 8.33, 0.00, 1),
            (0, 'loss', 'CHARACTER.HEXBLADE', 1, 12.71, 2.29, 5.36, 0.00, 1),
            (0, 'loss', 'CHARACTER.TINKER', 1, 11.17, 0.00, 0.00, 0.00, 1),
            (0, 'win', 'CHARACTER.CARTOGRAPHER', 1, 17.23, 0.33, 7.87, 0.00, 2),
            (0, 'win', 'CHARACTER.CARTOGRAPHER', 4, 15.69, 1.50, 3.13, 0.00, 1),
            (0, 'win', 'CHARACTER.WARDEN', 1, 17.00, 0.00, 12.47, 0.00, 1),
            (1, 'win', 'CHARACTER.CARTOGRAPHER', 1, 15.64, 0.88, 5.06, 1.33, 2),
            (1, 'win', 'CHARACTER.CARTOGRAPHER', 4, 15.67, 0.00, 24.60, 0.00, 1),
            (1, 'win', 'CHARACTER.WARDEN', 1, 20.56, 0.00, 0.00, 0.00, 1),
            (2, 'win', 'CHARACTER.CARTOGRAPHER', 1, 20.26, 0.79, 26.71, 0.00, 2),
            (2, 'win', 'CHARACTER.CARTOGRAPHER', 4, 17.44, 1.61, 2.78, 0.00, 1),
            (2, 'win', 'CHARACTER.WARDEN', 1, 21.76, 0.00, 2.94, 0.00, 1) $$,
  'community_gold_by_act');

select results_eq($$ select final_max_hp, result, "character", player_count, run_count from community_death_hp order by 1, 3 $$,
  $$ values (66, 'loss', 'CHARACTER.CARTOGRAPHER', 1, 1), (72, 'abandon', 'CHARACTER.HEXBLADE', 3, 1),
            (75, 'loss', 'CHARACTER.HEXBLADE', 1, 1), (75, 'loss', 'CHARACTER.TINKER', 1, 1) $$,
  'community_death_hp (losses and abandons)');

select results_eq($$ select run_time_minutes, result, "character", player_count, run_count from community_run_duration order by 1 $$,
  $$ values (7, 'loss', 'CHARACTER.TINKER', 1, 1), (15, 'loss', 'CHARACTER.HEXBLADE', 1, 1),
            (16, 'loss', 'CHARACTER.CARTOGRAPHER', 1, 1), (37, 'win', 'CHARACTER.WARDEN', 1, 1),
            (50, 'win', 'CHARACTER.CARTOGRAPHER', 4, 1), (68, 'win', 'CHARACTER.CARTOGRAPHER', 1, 1),
            (76, 'abandon', 'CHARACTER.HEXBLADE', 3, 1), (80, 'win', 'CHARACTER.CARTOGRAPHER', 1, 1) $$,
  'community_run_duration (whole minutes)');

select results_eq($$ select rank, handle, best_win_streak, total_wins, total_runs from community_player_leaderboard $$,
  $$ values (1, null::text, 2, 4, 8) $$, 'the leaderboard holds the anonymous player without a handle');

select results_eq($$ select count(*)::int, sum(encounter_count)::int, sum(total_damage)::int,
                            bool_and(avg_damage = round(total_damage::numeric / encounter_count, 2)),
                            bool_and(jsonb_typeof(monster_ids) = 'array')
                     from community_damage_taken $$,
  $$ values (107, 132, 1318, true, true) $$, 'community_damage_taken');

select is(
  (select jsonb_object_agg(player_count, avg_run_time_ms) from community_overview),
  (select jsonb_object_agg(player_count, m) from (
     select (run_row ->> 'player_count')::int as player_count, round(avg((run_row ->> 'run_time')::bigint), 2) as m
     from tests.fixture_runs where player = 'anon' group by 1) x),
  'avg_run_time_ms is the mean run_time in seconds');

-- Procedures ------------------------------------------------------------------------------------
select results_eq($$ select (select count(*) from get_card_pick_rates())::int, (select count(*) from get_card_victory_correlation())::int,
                            (select count(*) from get_relic_stats())::int, (select count(*) from get_potion_stats())::int $$,
  $$ values (203, 91, 61, 51) $$, 'the procedures answer the anonymous player''s facts only');
select results_eq($$ select "character", count(*)::int, sum(runs_with)::int, sum(wins_with)::int, sum(losses_with)::int
                     from get_relic_stats() group by 1 order by 1 $$,
  $$ values ('CHARACTER.CARTOGRAPHER', 34, 44, 40, 4), ('CHARACTER.HEXBLADE', 15, 16, 0, 4),
            ('CHARACTER.TINKER', 2, 2, 0, 2), ('CHARACTER.WARDEN', 10, 10, 10, 0) $$,
  'get_relic_stats for all characters');
select results_eq($$ select card_id, is_upgraded, times_offered, times_picked from get_card_pick_rates('CHARACTER.WARDEN') limit 3 $$,
  $$ select card_id, is_upgraded, times_offered, times_picked from get_card_pick_rates(p_character => 'CHARACTER.WARDEN', p_game_mode => 'standard',
       p_player_count_mode => 'solo', p_ascension_min => 0, p_ascension_max => 0, p_build_id => 'v0.106.2') limit 3 $$,
  'named options narrow as the interface sends them');
select is_empty($$ select * from get_card_pick_rates('CHARACTER.WARDEN', p_ascension_min => 1) $$,
  'an ascension range without runs answers no rows');
select is_empty($$ select * from get_potion_stats('CHARACTER.PENITENT') $$,
  'the private player''s character is gone from the procedures');
select results_eq($$ select relic_id from get_relic_stats() $$,
  $$ select relic_id from get_relic_stats() order by "character", relic_id $$, 'results come in a stable order');
select throws_ok($$ select * from get_relic_stats(p_player_count_mode => 'duo') $$,
  '22023', 'p_player_count_mode must be "solo" or "multi"', 'an unknown player-count mode is a clear error');

-- A row whose raw document never arrived counts in the row-based figures only.
select tests.reset();
select id as shadow from auth.users where email = 'shadow@example.com' \gset
select tests.act_as(:'shadow');
insert into runs (user_id, seed, "character", result, start_time, visibility, player_count, game_mode, run_time)
values (:'shadow', 'NORAW', 'CHARACTER.WARDEN', 'win', 1767400000, 'anonymous', 1, 'standard', 600);
select tests.reset();
select tests.act_as_service();
select refresh_community_stats();
select tests.reset();
select tests.act_as_anon();
select results_eq($$ select (select total_runs from community_stats_metadata),
                            (select sum(run_count)::int from community_deck_sizes),
                            (select sum(runs_with)::int from get_relic_stats('CHARACTER.WARDEN')) $$,
  $$ values (9, 8, 10) $$, 'a row without its raw document stays out of the fact-based figures');

-- Refresh is the operator's ------------------------------------------------------------------------
select throws_ok($$ select refresh_community_stats() $$, '42501', null, 'anon cannot refresh');
select throws_ok($$ refresh materialized view community_overview $$, '42501', null, 'anon cannot refresh a view directly');
select tests.reset();
select tests.act_as(:'switcher');
select throws_ok($$ select refresh_community_stats() $$, '42501', null, 'a signed-in user cannot refresh');
select tests.reset();

select * from finish();
rollback;
