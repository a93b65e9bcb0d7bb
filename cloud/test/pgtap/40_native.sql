-- For solo runs the community procedures and views agree with the native statistics engine
-- (get_stats_summary through varn-probe session) over the same run files. run.sh leaves this
-- file out when varn-probe is not built.
begin;
select plan(11);
select tests.community_setup();

create temp table native as select summary as s from tests.native_summary;

create temp view solo_runs as
  select * from runs where visibility <> 'private' and player_count = 1;

select ok((select (s ->> 'total_runs')::int from native) = (select count(*) from solo_runs)
          and (select count(*) from solo_runs) > 0, 'both sides count the same solo runs');

select set_eq(
  $$ select x.card_id, x."character", x.upgraded, x.offered, x.picked
     from native, jsonb_to_recordset(s -> 'card_picks') x(card_id text, "character" text, upgraded boolean, offered int, picked int) $$,
  $$ select card_id, "character", is_upgraded, times_offered, times_picked from get_card_pick_rates(p_player_count_mode => 'solo') $$,
  'card pick rates equal the native card picks');

select set_eq(
  $$ select x.relic_id, x."character", x.runs_with, x.wins_with
     from native, jsonb_to_recordset(s -> 'relic_stats') x(relic_id text, "character" text, runs_with int, wins_with int) $$,
  $$ select relic_id, "character", runs_with, wins_with from get_relic_stats(p_player_count_mode => 'solo') $$,
  'relic statistics equal the native relic statistics');

select set_eq(
  $$ select x.card_id, x."character", x.upgraded, x.in_wins, x.in_losses, x.total_wins, x.total_losses
     from native, jsonb_to_recordset(s -> 'deck_cards') x(card_id text, "character" text, upgraded boolean,
                                                          in_wins int, in_losses int, total_wins int, total_losses int) $$,
  $$ select card_id, "character", is_upgraded, in_wins, in_losses, total_wins, total_losses
     from get_card_victory_correlation(p_player_count_mode => 'solo') $$,
  'card victory correlation equals the native deck cards');

select set_eq(
  $$ select x.potion_id, x.obtained, x.used
     from native, jsonb_to_recordset(s -> 'potion_stats') x(potion_id text, obtained int, used int) $$,
  $$ select potion_id, sum(obtained)::int as o, sum(used)::int as u from get_potion_stats(p_player_count_mode => 'solo') group by 1 $$,
  'potion statistics equal the native potion statistics');

select bag_eq(
  $$ select x.size, x.result from native, jsonb_to_recordset(s -> 'deck_sizes') x(size int, result text) $$,
  $$ select deck_size, result from community_deck_sizes, generate_series(1, run_count) where player_count = 1 $$,
  'deck sizes equal the native deck sizes');

select set_eq(
  $$ select x.name, x.total_damage, x.encounter_count
     from native, jsonb_to_recordset(s -> 'damage_taken_by_encounter') x(name text, total_damage bigint, encounter_count int) $$,
  $$ select name, sum(total_damage)::bigint as d, sum(encounter_count)::int as n from community_damage_taken where player_count = 1 group by 1 $$,
  'damage per encounter equals the native damage statistics');

select set_eq(
  $$ select x.act_index, x.result, round(x.avg_hp, 2), x.run_count
     from native, jsonb_to_recordset(s -> 'hp_by_act') x(act_index int, result text, avg_hp numeric, run_count int) $$,
  $$ select a.act_index, r.result, round(avg(a.hp_sum::numeric / a.point_count), 2) as hp, count(*)::int as n
     from private.run_acts a join solo_runs r on r.id = a.run_id
     where r.result <> 'abandon' and a.point_count > 0 group by 1, 2 $$,
  'HP by act equals the native HP by act');

select set_eq(
  $$ select x."character", x.name, x.encounter_type, x.last_act, x.count
     from native, jsonb_to_recordset(s -> 'top_killed_by') x("character" text, name text, encounter_type text, last_act text, count int) $$,
  $$ select "character", killed_by, killed_by_type, last_act, sum(death_count)::int
     from community_death_stats where player_count = 1 group by 1, 2, 3, 4 $$,
  'causes of death equal the native causes of death');

select is(
  (select array[sum(total_runs), sum(total_wins), sum(total_losses), sum(total_abandons)]::int[]
   from community_overview where player_count = 1),
  (select array[(s ->> 'total_runs')::int, (s ->> 'total_wins')::int, (s ->> 'total_losses')::int,
                (s ->> 'total_abandons')::int] from native),
  'overview totals equal the native totals');

select is(
  (select floor(sum(avg_run_time_ms * total_runs) / sum(total_runs))::bigint from community_overview where player_count = 1),
  (select (s ->> 'avg_run_time_ms')::bigint from native),
  'the mean run time agrees with the native one (which truncates)');

select * from finish();
rollback;
