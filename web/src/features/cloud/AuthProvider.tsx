// The signed-in session and the user's profile row, shared with every page.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import type { Session } from "@supabase/supabase-js";
import { supabase, type CloudClient } from "./client";
import { loadProfile, type ProfileRow } from "./profile";

export interface AuthContextValue {
  /** undefined while the stored session is being looked up, null when nobody is signed in. */
  session: Session | null | undefined;
  profile: ProfileRow | null;
  setProfile: (profile: ProfileRow | null) => void;
}

export const AuthContext = createContext<AuthContextValue | null>(null);

const SIGNED_OUT: AuthContextValue = { session: null, profile: null, setProfile: () => undefined };

export function AuthProvider({ children, client = supabase }: { children: ReactNode; client?: CloudClient | null }) {
  const [session, setSession] = useState<Session | null | undefined>(client ? undefined : null);
  // The row is kept with the user it belongs to, so a change of user never shows another's row.
  const [loaded, setLoaded] = useState<{ userId: string; row: ProfileRow | null } | null>(null);
  const userId = session?.user?.id ?? null;

  useEffect(() => {
    if (!client) return;
    let active = true;
    client.auth.getSession().then(
      ({ data }) => {
        // A notification that came first is at least as new as this answer.
        if (active) setSession((current) => (current === undefined ? (data.session ?? null) : current));
      },
      () => {
        if (active) setSession((current) => (current === undefined ? null : current));
      },
    );
    const {
      data: { subscription },
    } = client.auth.onAuthStateChange((_event, next) => {
      setSession(next);
      if (!next) setLoaded(null);
    });
    return () => {
      active = false;
      subscription.unsubscribe();
    };
  }, [client]);

  useEffect(() => {
    if (!client || !userId) return;
    let current = true;
    void loadProfile(client, userId).then((result) => {
      if (!current) return;
      if (result.kind === "row") setLoaded({ userId, row: result.row });
      // The account no longer exists: end the session; its notification clears the state.
      else if (result.kind === "missing") void client.auth.signOut().catch(() => undefined);
      // A failed read keeps the session without a profile until the next change of user.
    });
    return () => {
      current = false;
    };
  }, [client, userId]);

  const setProfile = useCallback(
    (row: ProfileRow | null) => {
      if (userId) setLoaded({ userId, row });
    },
    [userId],
  );
  const profile = userId && loaded?.userId === userId ? loaded.row : null;
  const value = useMemo(() => ({ session, profile, setProfile }), [session, profile, setProfile]);
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

/** The session and profile; outside any provider, signed out. */
export function useAuth(): AuthContextValue {
  return useContext(AuthContext) ?? SIGNED_OUT;
}
