-- The stand-in's own state: what the platform's auth server keeps beside auth.users (sessions,
-- refresh tokens, e-mailed codes, identities, proof-key flows). Owner-only: no API role may read it.
create schema if not exists standin;
revoke all on schema standin from public;

create table if not exists standin.sessions (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  amr text not null,
  created_at timestamptz not null default now()
);

create table if not exists standin.refresh_tokens (
  token_hash text primary key,
  session_id uuid not null references standin.sessions (id) on delete cascade,
  revoked boolean not null default false,
  created_at timestamptz not null default now()
);

-- One live code per user and purpose; a new code replaces the old one (and its count of
-- wrong guesses).
create table if not exists standin.otp_codes (
  user_id uuid not null references auth.users (id) on delete cascade,
  kind text not null check (kind in ('signup', 'recovery')),
  code_hash text not null,
  sent_at timestamptz not null default now(),
  attempts integer not null default 0,
  primary key (user_id, kind)
);

alter table standin.otp_codes add column if not exists attempts integer not null default 0;

create table if not exists standin.identities (
  id uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  provider text not null,
  provider_id text not null,
  email text,
  created_at timestamptz not null default now(),
  last_sign_in_at timestamptz,
  unique (provider, provider_id)
);

create table if not exists standin.flow_states (
  auth_code uuid primary key default gen_random_uuid(),
  user_id uuid not null references auth.users (id) on delete cascade,
  provider text not null,
  code_challenge text not null,
  code_challenge_method text not null check (code_challenge_method in ('s256', 'plain')),
  created_at timestamptz not null default now()
);
