-- Title statistics: who may ask, UTC days, iron will from the derived campfire rests, and the
-- community unlock counts over the rows that are not private.
begin;
select plan(11);

select tests.create_user('p@example.com') as pub \gset
select tests.create_user('q@example.com') as anonymous \gset
update profiles set handle = 'PubPlayer', upload_mode = 'public' where id = :'pub';
update profiles set handle = 'Quiet', upload_mode = 'anonymous' where id = :'anonymous';

-- PubPlayer: five runs on 2026-01-03 UTC (one at 23:30), one at 00:30 UTC the next day.
insert into runs (id, user_id, seed, "character", result, start_time, visibility, run_time, final_hp, final_max_hp, final_gold)
select ('00000000-0000-0000-0000-0000000000' || lpad(i::text, 2, '0'))::uuid, :'pub', 'S' || i, 'CHARACTER.IRONCLAD',
       case when i <= 2 then 'win' else 'loss' end, t, 'public', 1500, 40, 80, 10
from (values (1, 1767398400 + 3600), (2, 1767398400 + 7200), (3, 1767398400 + 10800), (4, 1767398400 + 14400),
             (5, 1767398400 + 84600), (6, 1767398400 + 88200)) v(i, t);

\set rest_doc '{"players": [{"character": "CHARACTER.IRONCLAD", "deck": []}], "map_point_history": [[{"map_point_type": "rest_site", "player_stats": [{"rest_site_choices": ["HEAL"]}]}]]}'
\set smith_doc '{"players": [{"character": "CHARACTER.IRONCLAD", "deck": []}], "map_point_history": [[{"map_point_type": "rest_site", "player_stats": [{"rest_site_choices": ["SMITH"]}]}]]}'
select tests.act_as(:'pub');
select process_run_upload('00000000-0000-0000-0000-000000000001', :'rest_doc');

select is(get_player_title_stats('pubplayer') - 'unlocked',
  '{"handle": "PubPlayer", "total_runs": 6, "total_wins": 2, "best_win_streak": 2, "days_played": 2, "has_iron_will_win": false}'::jsonb,
  'own title statistics, the handle matched without regard to case, days in UTC');
select ok((get_player_title_stats('PubPlayer') -> 'unlocked') ? 'streamer', 'five runs in one UTC day earn streamer');
select is(get_player_title_stats('PubPlayer') -> 'unlocked', '["speed_demon", "streamer"]'::jsonb,
  'titles need their threshold: a 1500 s win is fast, a won run with a rest or without facts is no iron will');
select process_run_upload('00000000-0000-0000-0000-000000000002', :'smith_doc');
select is(get_player_title_stats('PubPlayer') ->> 'has_iron_will_win', 'true', 'a won run without a campfire rest is an iron will win');
select tests.reset();

select tests.act_as_anon();
select is(get_player_title_stats('PubPlayer') ->> 'total_runs', '6', 'anyone may read a public profile''s titles');
select throws_ok($$ select get_player_title_stats('Quiet') $$, 'P0002', 'Unknown player.', 'an anonymous profile''s titles are not answered');
select throws_ok($$ select get_player_title_stats('Nobody') $$, 'P0002', 'Unknown player.', 'an unknown handle answers the same');
select throws_ok($$ select get_player_title_stats('x''; drop table runs; --') $$, 'P0002', 'Unknown player.', 'a malformed handle is refused');
select tests.reset();

select tests.act_as(:'anonymous');
select is(get_player_title_stats('Quiet') ->> 'total_runs', '0', 'one''s own titles are answered in any mode');
select tests.reset();

select tests.act_as_service();
select refresh_community_stats();
select tests.reset();
select tests.act_as_anon();
select is(get_title_global_stats() - 'unlocked',
  '{"total_players": 1, "iron_will": 1, "speed_demon": 1, "streamer": 1}'::jsonb,
  'community unlock counts per title with total_players');
select tests.reset();

-- A switch to private whose visibility update failed: the profile's mode still keeps the rows out.
select tests.act_as(:'pub');
update profiles set upload_mode = 'private' where id = :'pub';
select tests.reset();
select tests.act_as_service();
select refresh_community_stats();
select tests.reset();
select is(get_title_global_stats(), '{"total_players": 0}'::jsonb,
  'a private profile''s rows earn no community title, whatever their visibility');

select * from finish();
rollback;
