// The sign-in form's texts in the interface language.
import { useMemo } from "react";
import { useTranslation } from "../../i18n/react";
import { AUTH_FORM_LABEL_KEYS, type AuthFormLabels } from "../../ui";

export interface AuthLabels extends Required<AuthFormLabels> {
  oauth_cancelled: string;
  oauth_timeout: string;
}

export function useAuthLabels(): AuthLabels {
  const { t } = useTranslation();
  return useMemo(() => {
    const labels = {} as Record<string, string>;
    for (const key of AUTH_FORM_LABEL_KEYS) labels[key] = t(`auth.${key}`);
    // The form fills in the address typed, so the placeholder has to survive translation.
    labels.otp_description = t("auth.otp_description", { email: "{{email}}" });
    labels.cancel = t("auth.delete_confirm_no");
    labels.oauth_cancelled = t("auth.oauth_cancelled");
    labels.oauth_timeout = t("auth.oauth_timeout");
    return labels as unknown as AuthLabels;
  }, [t]);
}
