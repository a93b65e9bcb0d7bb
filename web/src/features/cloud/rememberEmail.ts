// The e-mail of the last password sign-in with "remember" ticked, as plain text.
import { REMEMBER_EMAIL_KEY } from "../../common/storageKeys";

export { REMEMBER_EMAIL_KEY };

export function readRememberedEmail(): string | null {
  try {
    return localStorage.getItem(REMEMBER_EMAIL_KEY);
  } catch {
    return null;
  }
}

export function rememberEmail(email: string | null): void {
  try {
    if (email === null) localStorage.removeItem(REMEMBER_EMAIL_KEY);
    else localStorage.setItem(REMEMBER_EMAIL_KEY, email);
  } catch {
    // storage refused: the address is simply not remembered
  }
}
