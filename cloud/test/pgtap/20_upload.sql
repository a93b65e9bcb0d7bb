-- process_run_upload: ownership, size cap, single processing, errors recorded, facts derived.
begin;
select plan(15);

select tests.create_user('a@example.com') as a \gset
select tests.create_user('b@example.com') as b \gset

insert into runs (id, user_id, seed, "character", result, start_time, visibility) values
  ('00000000-0000-0000-0000-00000000000a', :'a', 'S1', 'CHARACTER.IRONCLAD', 'win', 100, 'public'),
  ('00000000-0000-0000-0000-00000000000b', :'a', 'S2', 'CHARACTER.IRONCLAD', 'loss', 200, 'public'),
  ('00000000-0000-0000-0000-00000000000c', :'a', 'S3', 'CHARACTER.IRONCLAD', 'loss', 300, 'public'),
  ('00000000-0000-0000-0000-00000000000d', :'a', 'S4', 'C', 'loss', 400, 'public'),
  ('00000000-0000-0000-0000-00000000000e', :'a', 'S5', 'C', 'loss', 500, 'public'),
  ('00000000-0000-0000-0000-00000000000f', :'a', 'S6', 'C', 'loss', 600, 'public');

-- A two-player run: the facts belong to the first player of the row's character.
\set doc '{"players": [{"id": 7, "character": "CHARACTER.SILENT", "deck": [{"id": "CARD.X"}], "relics": [{"id": "RELIC.Z"}]}, {"id": 9, "character": "CHARACTER.IRONCLAD", "deck": [{"id": "CARD.STRIKE"}, {"id": "CARD.STRIKE"}, {"id": "CARD.BASH", "current_upgrade_level": 1}], "relics": [{"id": "RELIC.BURNING_BLOOD"}, {"id": "RELIC.ANCHOR"}, {"id": "RELIC.ANCHOR"}]}], "map_point_history": [[{"map_point_type": "monster", "player_stats": [{"player_id": 7, "current_hp": 1, "damage_taken": 50, "card_choices": [{"card": {"id": "CARD.WRONG"}, "was_picked": true}]}, {"player_id": 9, "current_hp": 60, "damage_taken": 10, "gold_gained": 15, "card_choices": [{"card": {"id": "CARD.CLEAVE"}, "was_picked": true}, {"card": {"id": "CARD.ANGER", "current_upgrade_level": 0}}], "potion_choices": [{"choice": "POTION.FIRE", "was_picked": false}]}], "rooms": [{"model_id": "JAW_WORM", "monster_ids": ["MONSTER.JAW_WORM"]}]}, {"map_point_type": "shop", "player_stats": [{"player_id": 9, "current_hp": 70, "gold_spent": 50, "card_choices": [{"card": {"id": "CARD.SHOP_CARD"}, "was_picked": true}], "potion_used": ["POTION.FIRE"]}], "rooms": []}], [{"map_point_type": "rest_site", "player_stats": [{"player_id": 9, "current_hp": 40, "rest_site_choices": ["HEAL"]}], "rooms": [{"room_type": "rest_site"}]}, {"map_point_type": "boss", "player_stats": [{"player_id": 9, "current_hp": 20, "damage_taken": 30}], "rooms": [{"model_id": null, "monster_ids": ["MONSTER.HEXAGHOST", "MONSTER.ORB"]}]}]]}'

select tests.act_as(:'b');
select throws_ok($$ select process_run_upload('00000000-0000-0000-0000-00000000000a', '{}') $$,
  '42501', 'Run not found.', 'another user''s row is refused');
select tests.reset();
select tests.act_as_anon();
select throws_ok($$ select process_run_upload('00000000-0000-0000-0000-00000000000a', '{}') $$,
  '42501', null, 'anon cannot process uploads');
select tests.reset();

select tests.act_as(:'a');
select throws_ok($$ select process_run_upload('00000000-0000-0000-0000-00000000000a',
    jsonb_build_object('seed', repeat('x', 2 * 1024 * 1024))) $$,
  '54000', 'Raw run document exceeds 2 MB.', 'an oversize document is refused');
select is(process_run_upload('00000000-0000-0000-0000-00000000000a', :'doc'::jsonb) ->> 'status', 'processed',
  'a good document is processed');
select throws_ok(format($$ select process_run_upload('00000000-0000-0000-0000-00000000000a', %L) $$, :'doc'),
  '23505', 'Run already processed.', 'a second processing is refused');
select is(process_run_upload('00000000-0000-0000-0000-00000000000b', '{"players": "nobody"}') ->> 'status', 'error',
  'a bad document answers its error instead of failing');
select is(process_run_upload('00000000-0000-0000-0000-00000000000c', '{"players": [{"character": "CHARACTER.SILENT"}]}') ->> 'error',
  'no player with character CHARACTER.IRONCLAD in the run document', 'a document without the row''s character is an error');
select results_eq($$ select process_run_upload(id, d) ->> 'error'
                     from (values ('00000000-0000-0000-0000-00000000000d'::uuid,
                                   '{"players": [{"character": "C"}], "map_point_history": [[["monster", []]]]}'::jsonb),
                                  ('00000000-0000-0000-0000-00000000000e'::uuid,
                                   '{"players": [{"character": "C"}], "map_point_history": [[{"player_stats": [[1, 50]]}]]}'::jsonb),
                                  ('00000000-0000-0000-0000-00000000000f'::uuid,
                                   '{"players": [{"character": "C", "deck": [["CARD.X"]]}]}'::jsonb)) v(id, d) $$,
  $$ values ('map point records must be JSON objects'), ('map point records must be JSON objects'),
            ('deck and relic records must be JSON objects with an id') $$,
  'records in array form are refused with their error, never read as empty');
select throws_ok($$ select 1 from private.run_uploads $$, '42501', null, 'the raw documents are not readable by users');
select tests.reset();

select results_eq($$ select run_id::text, error is null, derived_at is not null from private.run_uploads order by run_id limit 3 $$,
  $$ values ('00000000-0000-0000-0000-00000000000a', true, true), ('00000000-0000-0000-0000-00000000000b', false, false),
            ('00000000-0000-0000-0000-00000000000c', false, false) $$,
  'every raw document is stored; the bad ones with their error');
select is_empty($$ select 1 from private.run_card_offers where run_id <> '00000000-0000-0000-0000-00000000000a' $$,
  'a failed derivation leaves no partial facts');

select results_eq($$ select player_index, deck_size, rest_count from private.run_facts $$,
  $$ values (1, 3, 1) $$, 'player, deck size and campfire rests');
select results_eq($$
    select 'offer', card_id, is_upgraded::text, offered, picked from private.run_card_offers
    union all select 'deck', card_id, is_upgraded::text, copies, 0 from private.run_deck_cards
    union all select 'relic', relic_id, '', entries, 0 from private.run_relics
    union all select 'potion', potion_id, '', obtained, used from private.run_potions
    order by 1, 2, 3 $$,
  $$ values ('deck', 'CARD.BASH', 'true', 1, 0), ('deck', 'CARD.STRIKE', 'false', 2, 0),
            ('offer', 'CARD.ANGER', 'false', 1, 0), ('offer', 'CARD.CLEAVE', 'false', 1, 1),
            ('potion', 'POTION.FIRE', '', 1, 1),
            ('relic', 'RELIC.ANCHOR', '', 2, 0), ('relic', 'RELIC.BURNING_BLOOD', '', 1, 0) $$,
  'card offers outside shops, final deck, relics and potions of the row''s player');
select results_eq($$ select act_index, point_count, hp_sum::int, gold_gained::int, gold_spent::int from private.run_acts order by 1 $$,
  $$ values (0, 2, 130, 15, 50), (1, 2, 60, 0, 0) $$, 'per-act HP and gold sums');
select results_eq($$ select name, map_point_type, damage, monster_ids from private.run_encounters order by seq $$,
  $$ values ('ENCOUNTER.JAW_WORM', 'monster', 10, '["MONSTER.JAW_WORM"]'::jsonb),
            ('ENCOUNTER.MONSTER.HEXAGHOST', 'boss', 30, '["MONSTER.HEXAGHOST", "MONSTER.ORB"]'::jsonb) $$,
  'encounters and damage named after the first room');

select * from finish();
rollback;
