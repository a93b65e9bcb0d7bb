-- The report-bug function's tables and rate-limit slots: the service role's alone.
begin;
select plan(6);

select tests.act_as_service();
select is(array[take_bug_report_slot('addr:203.0.113.7', 3, '1 hour'), take_bug_report_slot('addr:203.0.113.7', 3, '1 hour'),
                take_bug_report_slot('addr:203.0.113.7', 3, '1 hour')],
  array[null, null, null]::timestamptz[], 'three reports within the hour take a slot each');
select is(take_bug_report_slot('addr:203.0.113.7', 3, '1 hour'), now() + interval '1 hour',
  'the fourth answers when the oldest slot leaves the hour');
select is(take_bug_report_slot('user:someone', 3, '1 hour'), null, 'another key has its own slots');
select throws_ok($$ select take_bug_report_slot(null, 3, '1 hour') $$, '22023', null, 'a missing key is a clear error');
select tests.reset();

select tests.act_as_anon();
select throws_ok($$ select take_bug_report_slot('addr:x', 1000, '1 second') $$, '42501', null, 'anon cannot take slots');
select tests.reset();
select tests.act_as(tests.create_user('c@example.com'));
select throws_ok($$ insert into bug_reports (type, description) values ('other', 'x') $$, '42501', null,
  'signed-in users cannot write reports directly');
select tests.reset();

select * from finish();
rollback;
