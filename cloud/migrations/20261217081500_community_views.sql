-- Community figures: materialized over the rows that are not private, readable without sign-in,
-- rebuilt by refresh_community_stats() on a schedule. A switch to private or a deleted account
-- leaves them at the next refresh. Fact-based views count only rows whose raw document arrived
-- and was derived. avg_run_time_ms holds seconds, the unit of run_time.

-- Shared base: the rows that count, with their UTC day when the run id is a calendar time.
-- A row also stops counting when its owner's profile is private, should the interface's
-- visibility update after a switch to private have failed.
create view private.community_runs as
select r.*,
       case when r.start_time < 253402300800  -- year 10000
            then (to_timestamp(r.start_time) at time zone 'UTC')::date end as day
from public.runs r
join public.profiles p on p.id = r.user_id
where r.visibility in ('public', 'anonymous') and p.upload_mode <> 'private';

create materialized view public.community_overview as
select game_mode, player_count,
       count(*)::integer as total_runs,
       count(*) filter (where result = 'win')::integer as total_wins,
       count(*) filter (where result = 'loss')::integer as total_losses,
       count(*) filter (where result = 'abandon')::integer as total_abandons,
       round(avg(run_time), 2) as avg_run_time_ms,
       round(avg(ascension), 2) as avg_ascension
from private.community_runs
group by game_mode, player_count;
create unique index on public.community_overview (game_mode, player_count);

create materialized view public.community_winrates as
select "character", ascension, build_id, game_mode, player_count,
       count(*) filter (where result = 'win')::integer as wins,
       count(*) filter (where result = 'loss')::integer as losses,
       count(*) filter (where result = 'abandon')::integer as abandons,
       count(*)::integer as total_runs
from private.community_runs
group by "character", ascension, build_id, game_mode, player_count;
create unique index on public.community_winrates ("character", ascension, build_id, game_mode, player_count);

create materialized view public.community_death_stats as
select killed_by, killed_by_type, last_act, "character", ascension, build_id, game_mode, player_count,
       count(*)::integer as death_count
from private.community_runs
where result = 'loss' and killed_by <> ''
group by killed_by, killed_by_type, last_act, "character", ascension, build_id, game_mode, player_count;
create unique index on public.community_death_stats
  (killed_by, killed_by_type, last_act, "character", ascension, build_id, game_mode, player_count);

create materialized view public.community_deck_sizes as
select r."character", r.build_id, r.result, f.deck_size, r.game_mode, r.player_count,
       count(*)::integer as run_count
from private.community_runs r join private.run_facts f on f.run_id = r.id
group by r."character", r.build_id, r.result, f.deck_size, r.game_mode, r.player_count;
create unique index on public.community_deck_sizes ("character", build_id, result, deck_size, game_mode, player_count);

create materialized view public.community_stats_metadata as
select 1 as id, now() as last_refreshed_at,
       count(*)::integer as total_runs,
       count(distinct user_id)::integer as total_contributors
from private.community_runs;
create unique index on public.community_stats_metadata (id);

create materialized view public.community_damage_taken as
with e as (
  select e.*, r."character", r.ascension, r.build_id, r.game_mode, r.player_count,
         row_number() over (partition by e.name, r."character", r.ascension, r.build_id, r.game_mode, r.player_count
                            order by r.created_at, r.id, e.seq) as nth
  from private.run_encounters e join private.community_runs r on r.id = e.run_id
)
select name,
       mode() within group (order by map_point_type) as encounter_type,
       sum(damage)::bigint as total_damage,
       count(*)::integer as encounter_count,
       round(sum(damage)::numeric / count(*), 2) as avg_damage,
       (array_agg(monster_ids order by nth))[1] as monster_ids,
       "character", ascension, build_id, game_mode, player_count
from e
group by name, "character", ascension, build_id, game_mode, player_count;
create unique index on public.community_damage_taken (name, "character", ascension, build_id, game_mode, player_count);

create materialized view public.community_daily_stats as
select day, "character", game_mode, player_count,
       count(*) filter (where result = 'win')::integer as wins,
       count(*)::integer as total_runs
from private.community_runs
where day is not null
group by day, "character", game_mode, player_count;
create unique index on public.community_daily_stats (day, "character", game_mode, player_count);

-- Mean over runs of each run's mean HP over the act's map points; won and lost runs only.
create materialized view public.community_hp_by_act as
select a.act_index, r.result, r."character", r.game_mode, r.player_count,
       round(avg(a.hp_sum::numeric / a.point_count), 2) as avg_hp,
       count(*)::integer as run_count
from private.run_acts a join private.community_runs r on r.id = a.run_id
where r.result in ('win', 'loss') and a.point_count > 0
group by a.act_index, r.result, r."character", r.game_mode, r.player_count;
create unique index on public.community_hp_by_act (act_index, result, "character", game_mode, player_count);

-- Gold per map point over all counted map points; won and lost runs only.
create materialized view public.community_gold_by_act as
select a.act_index, r.result, r."character", r.game_mode, r.player_count,
       round(sum(a.gold_gained)::numeric / sum(a.point_count), 2) as avg_gained,
       round(sum(a.gold_stolen)::numeric / sum(a.point_count), 2) as avg_stolen,
       round(sum(a.gold_spent)::numeric / sum(a.point_count), 2) as avg_spent,
       round(sum(a.gold_lost)::numeric / sum(a.point_count), 2) as avg_lost,
       count(*)::integer as run_count
from private.run_acts a join private.community_runs r on r.id = a.run_id
where r.result in ('win', 'loss') and a.point_count > 0
group by a.act_index, r.result, r."character", r.game_mode, r.player_count;
create unique index on public.community_gold_by_act (act_index, result, "character", game_mode, player_count);

create materialized view public.community_death_hp as
select final_max_hp, result, "character", game_mode, player_count,
       count(*)::integer as run_count
from private.community_runs
where result in ('loss', 'abandon')
group by final_max_hp, result, "character", game_mode, player_count;
create unique index on public.community_death_hp (final_max_hp, result, "character", game_mode, player_count);

create materialized view public.community_run_duration as
select (run_time / 60)::integer as run_time_minutes, result, "character", game_mode, player_count,
       count(*)::integer as run_count
from private.community_runs
group by 1, result, "character", game_mode, player_count;
create unique index on public.community_run_duration (run_time_minutes, result, "character", game_mode, player_count);

-- One row per contributing player; the handle only for a public profile.
create materialized view public.community_player_leaderboard as
with ordered as (
  select user_id, result,
         row_number() over (partition by user_id order by start_time, id)
           - row_number() over (partition by user_id, result = 'win' order by start_time, id) as island
  from private.community_runs
),
streaks as (
  select user_id, max(n) as best
  from (select user_id, island, count(*) as n from ordered where result = 'win' group by user_id, island) s
  group by user_id
),
players as (
  select user_id, count(*)::integer as total_runs, count(*) filter (where result = 'win')::integer as total_wins
  from private.community_runs group by user_id
)
select row_number() over (order by coalesce(s.best, 0) desc, p.total_wins desc, p.total_runs desc, p.user_id)::integer as rank,
       case when pr.upload_mode = 'public' then pr.handle end as handle,
       coalesce(s.best, 0)::integer as best_win_streak,
       p.total_wins, p.total_runs
from players p
left join streaks s using (user_id)
left join public.profiles pr on pr.id = p.user_id;
create unique index on public.community_player_leaderboard (rank);

do $$
declare
  v text;
begin
  foreach v in array array['community_overview', 'community_winrates', 'community_death_stats',
    'community_deck_sizes', 'community_stats_metadata', 'community_damage_taken', 'community_daily_stats',
    'community_hp_by_act', 'community_death_hp', 'community_gold_by_act', 'community_run_duration',
    'community_player_leaderboard']
  loop
    execute format('revoke all on public.%I from public, anon, authenticated', v);
    execute format('grant select on public.%I to anon, authenticated, service_role', v);
  end loop;
end
$$;

create function public.refresh_community_stats() returns void
language plpgsql volatile security definer set search_path = ''
as $$
begin
  -- One refresh at a time; readers keep the previous figures meanwhile.
  perform pg_advisory_xact_lock(hashtextextended('refresh_community_stats', 0));
  refresh materialized view concurrently public.community_overview;
  refresh materialized view concurrently public.community_winrates;
  refresh materialized view concurrently public.community_death_stats;
  refresh materialized view concurrently public.community_deck_sizes;
  refresh materialized view concurrently public.community_damage_taken;
  refresh materialized view concurrently public.community_daily_stats;
  refresh materialized view concurrently public.community_hp_by_act;
  refresh materialized view concurrently public.community_death_hp;
  refresh materialized view concurrently public.community_gold_by_act;
  refresh materialized view concurrently public.community_run_duration;
  refresh materialized view concurrently public.community_player_leaderboard;
  refresh materialized view concurrently private.title_unlocks;
  refresh materialized view concurrently public.community_stats_metadata;
end
$$;
revoke all on function public.refresh_community_stats() from public, anon, authenticated;
grant execute on function public.refresh_community_stats() to service_role;
