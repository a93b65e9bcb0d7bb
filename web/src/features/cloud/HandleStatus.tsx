import { useTranslation } from "../../i18n/react";
import { isValidHandle } from "./account";

/** The line under a handle field: the rule's hint, the availability answer, then the error. */
export function HandleStatus({ text, available, error }: { text: string; available: boolean | null; error: string | null }) {
  const { t } = useTranslation();
  const valid = isValidHandle(text);
  return (
    <div className="min-h-4 space-y-1 text-xs">
      {text !== "" && !valid && <p className="text-amber-400">{t("onboarding.handle_hint")}</p>}
      {valid && available === true && <p className="text-emerald-400">{t("onboarding.handle_available")}</p>}
      {valid && available === false && <p className="text-red-400">{t("onboarding.handle_taken")}</p>}
      {error && <p role="alert" className="text-red-400">{error}</p>}
    </div>
  );
}
