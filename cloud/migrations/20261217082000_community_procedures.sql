-- Community procedures over the derived facts of the rows that are not private, and the title
-- (achievement) statistics. Optional parameters default to null (no filter); results come in
-- a fixed order so that paging is stable.

-- The counted rows with derived facts, narrowed by the procedures' common options.
create function private.filtered_runs(
  p_character text, p_game_mode text, p_player_count_mode text,
  p_ascension_min integer, p_ascension_max integer, p_build_id text)
returns setof private.community_runs
language plpgsql stable set search_path = ''
as $$
begin
  if p_player_count_mode is not null and p_player_count_mode not in ('solo', 'multi') then
    raise exception 'p_player_count_mode must be "solo" or "multi"' using errcode = '22023';
  end if;
  return query
  select r.* from private.community_runs r
  where exists (select 1 from private.run_facts f where f.run_id = r.id)
    and (p_character is null or r."character" = p_character)
    and (p_game_mode is null or r.game_mode = p_game_mode)
    and (p_player_count_mode is null
         or (p_player_count_mode = 'solo' and r.player_count = 1)
         or (p_player_count_mode = 'multi' and r.player_count > 1))
    and (p_ascension_min is null or r.ascension >= p_ascension_min)
    and (p_ascension_max is null or r.ascension <= p_ascension_max)
    and (p_build_id is null or r.build_id = p_build_id);
end
$$;

create function public.get_card_pick_rates(
  p_character text default null, p_game_mode text default null, p_player_count_mode text default null,
  p_ascension_min integer default null, p_ascension_max integer default null, p_build_id text default null)
returns table ("character" text, card_id text, is_upgraded boolean, times_offered integer, times_picked integer)
language sql stable security definer set search_path = ''
as $$
  select r."character", o.card_id, o.is_upgraded, sum(o.offered)::integer, sum(o.picked)::integer
  from private.filtered_runs(p_character, p_game_mode, p_player_count_mode, p_ascension_min, p_ascension_max, p_build_id) r
  join private.run_card_offers o on o.run_id = r.id
  group by 1, 2, 3
  order by 1, 2, 3
$$;

-- Per card of the final decks: in how many won and lost runs it was (each distinct card and
-- upgrade state once per run), against the character's won and lost runs.
create function public.get_card_victory_correlation(
  p_character text default null, p_game_mode text default null, p_player_count_mode text default null,
  p_ascension_min integer default null, p_ascension_max integer default null, p_build_id text default null)
returns table ("character" text, card_id text, is_upgraded boolean, in_wins integer, in_losses integer,
               total_wins integer, total_losses integer)
language sql stable security definer set search_path = ''
as $$
  with base as (
    select r.id, r."character", r.result
    from private.filtered_runs(p_character, p_game_mode, p_player_count_mode, p_ascension_min, p_ascension_max, p_build_id) r
    where r.result in ('win', 'loss')
  ),
  totals as (
    select b."character", count(*) filter (where b.result = 'win')::integer as total_wins,
           count(*) filter (where b.result = 'loss')::integer as total_losses
    from base b group by 1
  )
  select b."character", d.card_id, d.is_upgraded,
         count(*) filter (where b.result = 'win')::integer,
         count(*) filter (where b.result = 'loss')::integer,
         t.total_wins, t.total_losses
  from base b
  join private.run_deck_cards d on d.run_id = b.id
  join totals t on t."character" = b."character"
  group by b."character", d.card_id, d.is_upgraded, t.total_wins, t.total_losses
  order by 1, 2, 3
$$;

create function public.get_relic_stats(
  p_character text default null, p_game_mode text default null, p_player_count_mode text default null,
  p_ascension_min integer default null, p_ascension_max integer default null, p_build_id text default null)
returns table ("character" text, relic_id text, runs_with integer, wins_with integer, losses_with integer)
language sql stable security definer set search_path = ''
as $$
  select r."character", x.relic_id, sum(x.entries)::integer,
         coalesce(sum(x.entries) filter (where r.result = 'win'), 0)::integer,
         coalesce(sum(x.entries) filter (where r.result = 'loss'), 0)::integer
  from private.filtered_runs(p_character, p_game_mode, p_player_count_mode, p_ascension_min, p_ascension_max, p_build_id) r
  join private.run_relics x on x.run_id = r.id
  group by 1, 2
  order by 1, 2
$$;

create function public.get_potion_stats(
  p_character text default null, p_game_mode text default null, p_player_count_mode text default null,
  p_ascension_min integer default null, p_ascension_max integer default null, p_build_id text default null)
returns table ("character" text, potion_id text, obtained integer, used integer)
language sql stable security definer set search_path = ''
as $$
  select r."character", p.potion_id, sum(p.obtained)::integer, sum(p.used)::integer
  from private.filtered_runs(p_character, p_game_mode, p_player_count_mode, p_ascension_min, p_ascension_max, p_build_id) r
  join private.run_potions p on p.run_id = r.id
  group by 1, 2
  order by 1, 2
$$;

-- Titles ----------------------------------------------------------------------------------------

-- The titles a player's rows earn (days and weekdays in UTC). p_all counts private rows too
-- (the player's own view); otherwise only the rows that count for the community.
create function private.player_titles(p_user uuid, p_all boolean) returns jsonb
language sql stable set search_path = ''
as $$
  with rs as (
    select r.*, f.deck_size, f.rest_count, (f.run_id is not null) as has_facts,
           case when r.start_time < 253402300800 then (to_timestamp(r.start_time) at time zone 'UTC')::date end as day
    from public.runs r left join private.run_facts f on f.run_id = r.id
    where r.user_id = p_user and (p_all or r.visibility in ('public', 'anonymous'))
  ),
  ordered as (
    select result,
           row_number() over (order by start_time, id)
             - row_number() over (partition by result = 'win' order by start_time, id) as island
    from rs
  ),
  per_char as (select "character", count(*) as n from rs group by 1),
  per_day as (select day, count(*) as n from rs where day is not null group by 1),
  v as (
    select
      (select count(*) from rs) as total_runs,
      (select count(*) from rs where result = 'win') as wins,
      (select count(*) from per_char) as characters,
      (select min(n) from per_char) as min_char_runs,
      (select count(*) from per_day) as days,
      (select coalesce(max(n), 0) from per_day) as max_day_runs,
      (select count(*) from rs where extract(isodow from day) in (6, 7)) as weekend_runs,
      (select coalesce(max(n), 0) from (select count(*) as n from ordered where result = 'win' group by island) s) as best_streak,
      (select count(*) from rs where result = 'win' and player_count > 1) as coop_wins,
      (select count(distinct x.relic_id) from rs join private.run_relics x on x.run_id = rs.id) as relics,
      exists (select 1 from rs where result = 'win' and run_time <= 1800) as speed_demon,
      (select coalesce(max(ascension), 0) from rs where result = 'win') >= 10 as ascension_climber,
      exists (select 1 from rs where final_gold >= 500) as midas,
      exists (select 1 from rs where result = 'win' and deck_size >= 40) as hoarder,
      exists (select 1 from rs where run_time >= 7200) as marathon,
      exists (select 1 from rs where result = 'win' and final_max_hp > 0 and final_hp = final_max_hp) as perfectionist,
      exists (select 1 from rs where result = 'win' and final_max_hp > 0 and final_hp > 0
                                 and final_hp::numeric / final_max_hp <= 0.2) as glass_cannon,
      exists (select 1 from rs where result = 'win' and final_gold = 0) as pauper,
      exists (select 1 from rs where result = 'win' and has_facts and rest_count = 0) as iron_will,
      exists (select 1 from rs where result = 'win' and deck_size > 0 and deck_size <= 15) as minimalist
  )
  select jsonb_build_object(
    'total_runs', total_runs, 'total_wins', wins, 'best_win_streak', best_streak, 'days_played', days,
    'has_iron_will_win', iron_will,
    'unlocked', to_jsonb(array_remove(array[
      case when total_runs >= 10 then 'rookie' end,
      case when characters >= 5 then 'explorer' end,
      case when total_runs >= 100 then 'veteran' end,
      case when days >= 30 then 'dedicated' end,
      case when speed_demon then 'speed_demon' end,
      case when weekend_runs >= 50 then 'weekend_warrior' end,
      case when ascension_climber then 'ascension_climber' end,
      case when best_streak >= 5 then 'win_streak_5' end,
      case when characters >= 5 and min_char_runs >= 20 then 'versatile' end,
      case when midas then 'midas' end,
      case when coop_wins >= 10 then 'duelist' end,
      case when hoarder then 'hoarder' end,
      case when relics >= 50 then 'relic_connoisseur' end,
      case when max_day_runs >= 5 then 'streamer' end,
      case when total_runs >= 500 then 'legend' end,
      case when best_streak >= 10 then 'win_streak_10' end,
      case when marathon then 'marathon' end,
      case when perfectionist then 'perfectionist' end,
      case when glass_cannon then 'glass_cannon' end,
      case when pauper then 'pauper' end,
      case when iron_will then 'iron_will' end,
      case when minimalist then 'minimalist' end,
      case when coop_wins >= 50 then 'dynamic_duo' end,
      case when total_runs >= 1000 then 'thousand' end], null)))
  from v
$$;

-- Earned titles of every contributing player, for the community unlock rates.
create materialized view private.title_unlocks as
select u.user_id, t.titles
from (select distinct user_id from private.community_runs) u,
     lateral (select private.player_titles(u.user_id, false) as titles) t;
create unique index on private.title_unlocks (user_id);

-- A player's title statistics: the caller's own (all their rows), or a public profile's (the
-- rows that count for the community). Any other handle answers as unknown.
create function public.get_player_title_stats(p_handle text) returns jsonb
language plpgsql stable security definer set search_path = ''
as $$
declare
  target public.profiles;
begin
  if p_handle is null or p_handle !~ '^[a-zA-Z0-9]{3,20}$' then
    raise exception 'Unknown player.' using errcode = 'P0002';
  end if;
  select * into target from public.profiles p where lower(p.handle) = lower(p_handle);
  if target.id is null or (target.id is distinct from auth.uid() and target.upload_mode <> 'public') then
    raise exception 'Unknown player.' using errcode = 'P0002';
  end if;
  return jsonb_build_object('handle', target.handle)
         || private.player_titles(target.id, target.id = auth.uid());
end
$$;

-- Per title id the number of contributing players who earned it, and total_players.
create function public.get_title_global_stats() returns jsonb
language sql stable security definer set search_path = ''
as $$
  select jsonb_build_object('total_players', (select count(*) from private.title_unlocks))
         || coalesce((select jsonb_object_agg(id, n order by id)
                      from (select jsonb_array_elements_text(titles -> 'unlocked') as id, count(*) as n
                            from private.title_unlocks group by 1) c), '{}'::jsonb)
$$;

do $$
declare
  f text;
begin
  foreach f in array array[
    'get_card_pick_rates(text, text, text, integer, integer, text)',
    'get_card_victory_correlation(text, text, text, integer, integer, text)',
    'get_relic_stats(text, text, text, integer, integer, text)',
    'get_potion_stats(text, text, text, integer, integer, text)',
    'get_player_title_stats(text)',
    'get_title_global_stats()']
  loop
    execute format('revoke all on function public.%s from public, anon, authenticated', f);
    execute format('grant execute on function public.%s to anon, authenticated, service_role', f);
  end loop;
end
$$;
revoke all on function private.filtered_runs(text, text, text, integer, integer, text) from public;
revoke all on function private.player_titles(uuid, boolean) from public;
