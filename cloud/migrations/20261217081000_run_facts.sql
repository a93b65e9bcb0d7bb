-- The raw run document of each uploaded row and the facts derived from it on the server.
-- Kept in a schema the REST API does not expose and no API role may use: only the security
-- definer procedures read and write it.

create schema private;
revoke all on schema private from public, anon, authenticated;

create table private.run_uploads (
  run_id uuid primary key references public.runs (id) on delete cascade,
  raw jsonb not null,
  received_at timestamptz not null default now(),
  derived_at timestamptz,
  error text
);

-- One row per run whose facts were derived: the player the facts belong to and run-wide counts.
create table private.run_facts (
  run_id uuid primary key references public.runs (id) on delete cascade,
  player_index integer not null,
  deck_size integer not null,
  rest_count integer not null  -- campfire rests ("HEAL" rest-site choices)
);

create table private.run_card_offers (
  run_id uuid not null references public.runs (id) on delete cascade,
  card_id text not null,
  is_upgraded boolean not null,
  offered integer not null,
  picked integer not null,
  primary key (run_id, card_id, is_upgraded)
);

create table private.run_deck_cards (
  run_id uuid not null references public.runs (id) on delete cascade,
  card_id text not null,
  is_upgraded boolean not null,
  copies integer not null,
  primary key (run_id, card_id, is_upgraded)
);

create table private.run_relics (
  run_id uuid not null references public.runs (id) on delete cascade,
  relic_id text not null,
  entries integer not null,  -- a relic listed twice counts twice
  primary key (run_id, relic_id)
);

create table private.run_potions (
  run_id uuid not null references public.runs (id) on delete cascade,
  potion_id text not null,
  obtained integer not null,
  used integer not null,
  primary key (run_id, potion_id)
);

-- Per act: map points with the player's statistics, and the sums over them.
create table private.run_acts (
  run_id uuid not null references public.runs (id) on delete cascade,
  act_index integer not null,
  point_count integer not null,
  hp_sum bigint not null,
  gold_gained bigint not null,
  gold_spent bigint not null,
  gold_lost bigint not null,
  gold_stolen bigint not null,
  primary key (run_id, act_index)
);

-- Map points where the player took damage in an encounter or event.
create table private.run_encounters (
  run_id uuid not null references public.runs (id) on delete cascade,
  seq integer not null,
  act_index integer not null,
  name text not null,
  map_point_type text not null,
  damage integer not null,
  monster_ids jsonb not null,
  primary key (run_id, seq)
);

create function private.require_array(v jsonb, what text) returns jsonb
language plpgsql immutable set search_path = ''
as $$
begin
  if v is null or jsonb_typeof(v) = 'null' then
    return '[]'::jsonb;
  end if;
  if jsonb_typeof(v) <> 'array' then
    raise exception '% must be a list', what using errcode = '22023';
  end if;
  return v;
end
$$;

-- Derives a run's facts from its raw document for the first player whose character is the
-- row's character; each map point uses that player's statistics entry (matched by id, else the
-- point's first entry). Raises on a document it cannot read; the caller records the error.
create function private.derive_run_facts(p_run_id uuid, p_doc jsonb, p_character text) returns void
language plpgsql volatile set search_path = ''
as $$
declare
  doc jsonb := p_doc;
  player jsonb;
  player_idx integer;
  player_id numeric;
  points jsonb;
begin
  if jsonb_typeof(doc) = 'string' then
    doc := (doc #>> '{}')::jsonb;  -- a document sent as JSON text
  end if;
  if jsonb_typeof(doc) is distinct from 'object' then
    raise exception 'raw run document must be a JSON object' using errcode = '22023';
  end if;

  select p.val, p.ord - 1 into player, player_idx
  from jsonb_array_elements(private.require_array(doc -> 'players', 'players')) with ordinality p(val, ord)
  where jsonb_typeof(p.val) = 'object' and p.val ->> 'character' = p_character
  order by p.ord
  limit 1;
  if player is null then
    raise exception 'no player with character % in the run document', p_character using errcode = '22023';
  end if;
  player_id := coalesce((player ->> 'id')::numeric, 0);
  if exists (select 1 from jsonb_array_elements(private.require_array(player -> 'deck', 'deck')) d
             where jsonb_typeof(d -> 'id') is distinct from 'string')
     or exists (select 1 from jsonb_array_elements(private.require_array(player -> 'relics', 'relics')) r
                where jsonb_typeof(r -> 'id') is distinct from 'string') then
    raise exception 'deck and relic records must be JSON objects with an id' using errcode = '22023';
  end if;

  if exists (select 1
             from jsonb_array_elements(private.require_array(doc -> 'map_point_history', 'map_point_history')) a,
                  jsonb_array_elements(private.require_array(a, 'act')) mp
             where jsonb_typeof(mp) <> 'object') then
    raise exception 'map point records must be JSON objects' using errcode = '22023';
  end if;

  -- Every visited map point with the player's statistics entry, in file order.
  select coalesce(jsonb_agg(jsonb_build_object(
           'act', a.ord - 1, 'type', coalesce(mp.val ->> 'map_point_type', ''),
           'rooms', private.require_array(mp.val -> 'rooms', 'rooms'),
           's', (select s.val
                 from jsonb_array_elements(private.require_array(mp.val -> 'player_stats', 'player_stats'))
                      with ordinality s(val, ord)
                 order by coalesce((s.val ->> 'player_id')::numeric, 0) = player_id desc, s.ord
                 limit 1))
           order by a.ord, mp.ord), '[]'::jsonb)
    into points
  from jsonb_array_elements(private.require_array(doc -> 'map_point_history', 'map_point_history')) with ordinality a(val, ord),
       jsonb_array_elements(private.require_array(a.val, 'act')) with ordinality mp(val, ord);
  -- The game writes records as objects; the array form the desktop reader also accepts is
  -- refused here rather than read as empty.
  if exists (select 1 from jsonb_array_elements(points) e
             where jsonb_typeof(e -> 's') not in ('object', 'null')
                or exists (select 1 from jsonb_array_elements(e -> 'rooms') r where jsonb_typeof(r) <> 'object')) then
    raise exception 'map point records must be JSON objects' using errcode = '22023';
  end if;
  -- Points without the player's statistics count for nothing.
  select coalesce(jsonb_agg(e order by o), '[]'::jsonb) into points
  from jsonb_array_elements(points) with ordinality x(e, o)
  where jsonb_typeof(e -> 's') = 'object';

  insert into private.run_facts (run_id, player_index, deck_size, rest_count)
  values (
    p_run_id, player_idx,
    jsonb_array_length(private.require_array(player -> 'deck', 'deck')),
    (select count(*)
     from jsonb_array_elements(points) e,
          jsonb_array_elements_text(private.require_array(e -> 's' -> 'rest_site_choices', 'rest_site_choices')) c
     where upper(c) = 'HEAL'));

  -- Cards offered outside shops.
  insert into private.run_card_offers (run_id, card_id, is_upgraded, offered, picked)
  select p_run_id, c -> 'card' ->> 'id',
         coalesce((c -> 'card' ->> 'current_upgrade_level')::bigint, 0) <> 0,
         count(*), count(*) filter (where (c ->> 'was_picked')::boolean)
  from jsonb_array_elements(points) e,
       jsonb_array_elements(private.require_array(e -> 's' -> 'card_choices', 'card_choices')) c
  where e ->> 'type' <> 'shop'
  group by 2, 3;

  insert into private.run_deck_cards (run_id, card_id, is_upgraded, copies)
  select p_run_id, d ->> 'id', coalesce((d ->> 'current_upgrade_level')::bigint, 0) <> 0, count(*)
  from jsonb_array_elements(private.require_array(player -> 'deck', 'deck')) d
  group by 2, 3;

  insert into private.run_relics (run_id, relic_id, entries)
  select p_run_id, r ->> 'id', count(*)
  from jsonb_array_elements(private.require_array(player -> 'relics', 'relics')) r
  group by 2;

  insert into private.run_potions (run_id, potion_id, obtained, used)
  select p_run_id, potion_id, sum(o), sum(u)
  from (
    select c ->> 'choice' as potion_id, 1 as o, 0 as u
    from jsonb_array_elements(points) e,
         jsonb_array_elements(private.require_array(e -> 's' -> 'potion_choices', 'potion_choices')) c
    union all
    select u, 0, 1
    from jsonb_array_elements(points) e,
         jsonb_array_elements_text(private.require_array(e -> 's' -> 'potion_used', 'potion_used')) u
  ) x
  group by potion_id;

  insert into private.run_acts (run_id, act_index, point_count, hp_sum, gold_gained, gold_spent, gold_lost, gold_stolen)
  select p_run_id, (e ->> 'act')::int, count(*),
         sum(coalesce((e -> 's' ->> 'current_hp')::int, 0)),
         sum(coalesce((e -> 's' ->> 'gold_gained')::int, 0)),
         sum(coalesce((e -> 's' ->> 'gold_spent')::int, 0)),
         sum(coalesce((e -> 's' ->> 'gold_lost')::int, 0)),
         sum(coalesce((e -> 's' ->> 'gold_stolen')::int, 0))
  from jsonb_array_elements(points) e
  group by 2;

  -- Damage is named after the first room: its model id (prefixed "ENCOUNTER." unless it is an
  -- encounter or event id already), else its first monster.
  insert into private.run_encounters (run_id, seq, act_index, name, map_point_type, damage, monster_ids)
  select p_run_id, row_number() over (order by o), (e ->> 'act')::int,
         case
           when coalesce(e -> 'rooms' -> 0 ->> 'model_id', '') <> '' then
             case when (e -> 'rooms' -> 0 ->> 'model_id') ~ '^(ENCOUNTER|EVENT)\.'
                  then e -> 'rooms' -> 0 ->> 'model_id'
                  else 'ENCOUNTER.' || (e -> 'rooms' -> 0 ->> 'model_id') end
           else 'ENCOUNTER.' || (e -> 'rooms' -> 0 -> 'monster_ids' ->> 0)
         end,
         e ->> 'type', (e -> 's' ->> 'damage_taken')::int,
         private.require_array(e -> 'rooms' -> 0 -> 'monster_ids', 'monster_ids')
  from jsonb_array_elements(points) with ordinality x(e, o)
  where coalesce((e -> 's' ->> 'damage_taken')::int, 0) > 0
    and e ->> 'type' <> 'ancient'
    and jsonb_array_length(e -> 'rooms') > 0
    and (coalesce(e -> 'rooms' -> 0 ->> 'model_id', '') <> '' or (e -> 'rooms' -> 0 -> 'monster_ids' ->> 0) is not null);
end
$$;
revoke all on function private.derive_run_facts(uuid, jsonb, text) from public;
revoke all on function private.require_array(jsonb, text) from public;

-- Receives a freshly inserted row's raw document: stores it, then derives the facts. Only the
-- row's owner may call it, once per row; a document the derivation cannot read is kept with
-- its error and the call still succeeds.
create function public.process_run_upload(p_run_id uuid, p_raw_data jsonb) returns jsonb
language plpgsql volatile security definer set search_path = ''
as $$
declare
  me uuid := auth.uid();
  run_character text;
  run_owner uuid;
begin
  if me is null then
    raise exception 'Not signed in.' using errcode = '42501';
  end if;
  if p_run_id is null or p_raw_data is null then
    raise exception 'p_run_id and p_raw_data are required.' using errcode = '22004';
  end if;
  select r."character", r.user_id into run_character, run_owner
  from public.runs r where r.id = p_run_id
  for update;
  if run_owner is distinct from me then
    raise exception 'Run not found.' using errcode = '42501';
  end if;
  if octet_length(p_raw_data::text) > 2 * 1024 * 1024 then
    raise exception 'Raw run document exceeds 2 MB.' using errcode = '54000';
  end if;

  insert into private.run_uploads (run_id, raw) values (p_run_id, p_raw_data)
  on conflict (run_id) do nothing;
  if not found then
    raise exception 'Run already processed.' using errcode = '23505';
  end if;

  begin
    perform private.derive_run_facts(p_run_id, p_raw_data, run_character);
  exception when others then
    update private.run_uploads set error = sqlerrm where run_id = p_run_id;
    return jsonb_build_object('status', 'error', 'error', sqlerrm);
  end;
  update private.run_uploads set derived_at = now() where run_id = p_run_id;
  return jsonb_build_object('status', 'processed');
end
$$;
revoke all on function public.process_run_upload(uuid, jsonb) from public, anon, authenticated;
grant execute on function public.process_run_upload(uuid, jsonb) to authenticated, service_role;
