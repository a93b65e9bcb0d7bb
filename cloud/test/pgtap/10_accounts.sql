-- Profiles, handles, run rows and account deletion under the platform's roles and claims.
begin;
select plan(30);

select tests.create_user('a@example.com') as a \gset
select tests.create_user('b@example.com') as b \gset

select is((select count(*)::int from profiles where id in (:'a', :'b')), 2, 'a profile row for each new user');

-- Handles ------------------------------------------------------------------------------------
select tests.act_as(:'a');
select is(set_handle('Alpha1'), '{"handle": "Alpha1"}'::jsonb, 'set_handle answers the saved handle');
select is((select handle from profiles where id = :'a'), 'Alpha1', 'the handle is stored');
select ok(check_handle_available('ALPHA1'), 'one''s own handle in another case is available');
select ok(check_handle_available('Bravo'), 'a free handle is available');
select ok(not check_handle_available('ab'), 'a handle breaking the rule is not available');

select results_eq(
  $$ select coalesce(set_handle(h) ->> 'error', 'accepted') from unnest(array['ab', 'a_b', 'Ådam', 'abcdefghijklmnopqrstu', '']) h $$,
  $$ values ('Handle must be 3-20 ASCII letters or digits.'), ('Handle must be 3-20 ASCII letters or digits.'),
            ('Handle must be 3-20 ASCII letters or digits.'), ('Handle must be 3-20 ASCII letters or digits.'),
            ('Handle must be 3-20 ASCII letters or digits.') $$,
  'handles "ab", "a_b", non-ASCII, 21 characters and empty are refused');
select is((select handle from profiles where id = :'a'), 'Alpha1', 'a refused handle leaves the stored one');

select throws_ok($$ update profiles set handle = 'Direct' where id = auth.uid() $$,
  '42501', null, 'the handle cannot be updated directly');
select lives_ok($$ update profiles set upload_mode = 'anonymous', onboarding_completed = true where id = auth.uid() $$,
  'the owner updates upload_mode and onboarding_completed');
select throws_ok($$ update profiles set upload_mode = 'everyone' where id = auth.uid() $$,
  '23514', null, 'an unknown upload mode is refused');

select tests.reset();
select tests.act_as(:'b');
select ok(not check_handle_available('alpha1'), 'another user''s handle in another case is taken');
select is(set_handle('aLPHA1'), '{"error": "This handle is already taken."}'::jsonb,
  'set_handle is unique without regard to case');
select is_empty($$ select 1 from profiles where id = '$$ || :'a' || $$' $$, 'B cannot read A''s profile');
select is((select count(*)::int from profiles), 1, 'B reads exactly one profile, its own');
update profiles set onboarding_completed = true where id = :'a';
select tests.reset();
select is((select onboarding_completed from profiles where id = :'a'), true, 'B''s update of A''s profile changed nothing');

-- Runs ---------------------------------------------------------------------------------------
select tests.act_as(:'a');
with ins as (
    insert into runs (user_id, seed, "character", result, start_time, visibility, run_time)
    values (:'a', 'SEED1', 'CHARACTER.IRONCLAD', 'win', 1700000000, 'anonymous', 900),
           (:'a', 'SEED2', 'CHARACTER.IRONCLAD', 'loss', 1700000100, 'public', 1200)
    on conflict (seed, "character", start_time) do nothing returning id)
select is((select count(*)::int from ins), 2, 'the owner inserts rows and gets their ids back');
select tests.reset();
select id as a_hidden from runs where seed = 'SEED1' \gset

select tests.act_as(:'b');
select is_empty($$
    insert into runs (user_id, seed, "character", result, start_time, visibility)
    values (auth.uid(), 'SEED1', 'CHARACTER.IRONCLAD', 'loss', 1700000000, 'public')
    on conflict (seed, "character", start_time) do nothing returning id $$,
  'B''s conflicting insert returns no row');
select throws_ok(format($$ insert into runs (user_id, seed, "character", result, start_time)
    values (%L, 'SEED3', 'CHARACTER.SILENT', 'win', 1) $$, :'a'),
  '42501', null, 'B cannot insert a row for A');
select is_empty($$ select 1 from runs where seed = 'SEED1' $$, 'B cannot see A''s non-public row');
select is((select count(*)::int from runs where user_id = :'a'), 1, 'B sees A''s public row');
select is_empty(format($$ update runs set notes = 'mine now' where id = %L returning id $$, :'a_hidden'),
  'B''s update of A''s notes touches no row');
select tests.reset();

select tests.act_as_anon();
select is((select array_agg(seed) from runs), array['SEED2'], 'anon sees public rows only');
select throws_ok($$ insert into runs (seed, "character", result, start_time) values ('X', 'C', 'win', 5) $$,
  '42501', null, 'anon cannot insert');
select tests.reset();

select tests.act_as(:'a');
select throws_ok(format($$ update runs set result = 'win' where id = %L $$, :'a_hidden'),
  '42501', null, 'A cannot update result');
with upd as (update runs set notes = 'GG', visibility = 'public' where id = :'a_hidden' returning 1)
select is((select count(*)::int from upd), 1, 'A updates notes and visibility of its own row');
select throws_ok($$ update runs set visibility = 'world' $$, '23514', null, 'an unknown visibility is refused');
select throws_ok($$ delete from runs $$, '42501', null, 'rows are not deleted directly');
select tests.reset();

-- Account deletion ---------------------------------------------------------------------------
select tests.act_as_anon();
select throws_ok($$ select delete_own_account() $$, '42501', null, 'anon cannot call delete_own_account');
select tests.reset();
select tests.act_as(:'a');
select delete_own_account();
select tests.reset();
select is(
  (select array[(select count(*) from auth.users where id = :'a'), (select count(*) from profiles where id = :'a'),
                (select count(*) from runs where user_id = :'a')]::int[]),
  array[0, 0, 0], 'delete_own_account removes the user, the profile and the runs');

select * from finish();
rollback;
