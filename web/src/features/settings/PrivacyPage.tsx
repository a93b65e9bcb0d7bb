// The privacy policy: static texts of the "privacy" table; the controller's name and
// the contact address are build-time settings.
import type { ReactNode } from "react";
import { DATA_AUTHORITY_URL, PRIVACY_CONTROLLER, PRIVACY_EMAIL } from "../../common/config";
import { Trans, useTranslation } from "../../i18n/react";

const contactValues = { controller: PRIVACY_CONTROLLER, email: PRIVACY_EMAIL };

export function PrivacySection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section>
      <h2 className="mb-2 text-sm font-semibold text-gray-100">{title}</h2>
      <div className="space-y-2 text-sm text-gray-400">{children}</div>
    </section>
  );
}

function Bullets({ keys }: { keys: string[] }) {
  const { t } = useTranslation();
  return (
    <ul className="list-disc space-y-1 pl-5">
      {keys.map((key) => (
        <li key={key}>{t(key)}</li>
      ))}
    </ul>
  );
}

const PURPOSES = ["auth", "profile", "runs", "stats", "updates"];

export function PrivacyPage() {
  const { t } = useTranslation();
  return (
    <div className="space-y-4">
      <div>
        <h1 className="text-xl font-semibold">{t("privacy.title")}</h1>
        <p className="text-xs text-gray-500">{t("privacy.last_updated")}</p>
      </div>
      <div className="max-w-3xl space-y-6 rounded-lg border border-gray-700 bg-gray-800 p-5">
        <PrivacySection title={t("privacy.controller_title")}>
          <p>{t("privacy.controller_body", contactValues)}</p>
        </PrivacySection>

        <PrivacySection title={t("privacy.data_collected_title")}>
          <h3 className="font-medium text-gray-300">{t("privacy.data_account_title")}</h3>
          <Bullets keys={["privacy.data_account_email", "privacy.data_account_password", "privacy.data_account_handle"]} />
          <h3 className="font-medium text-gray-300">{t("privacy.data_runs_title")}</h3>
          <p>{t("privacy.data_runs_body")}</p>
          <h3 className="font-medium text-gray-300">{t("privacy.data_local_title")}</h3>
          <p>{t("privacy.data_local_body")}</p>
        </PrivacySection>

        <PrivacySection title={t("privacy.purposes_title")}>
          <ul className="list-disc space-y-1 pl-5">
            {PURPOSES.map((purpose) => (
              <li key={purpose}>
                <Trans i18nKey={`privacy.purpose_${purpose}`} components={[<span className="text-gray-500" />]} />
              </li>
            ))}
          </ul>
        </PrivacySection>

        <PrivacySection title={t("privacy.recipients_title")}>
          <Bullets
            keys={[
              "privacy.recipient_supabase",
              "privacy.recipient_google",
              "privacy.recipient_discord",
              "privacy.recipient_cloudflare",
            ]}
          />
        </PrivacySection>

        <PrivacySection title={t("privacy.transfers_title")}>
          <p>{t("privacy.transfers_body")}</p>
        </PrivacySection>

        <PrivacySection title={t("privacy.retention_title")}>
          <Bullets
            keys={[
              "privacy.retention_account",
              "privacy.retention_inactive",
              "privacy.retention_runs",
              "privacy.retention_local",
            ]}
          />
        </PrivacySection>

        <PrivacySection title={t("privacy.rights_title")}>
          <p>{t("privacy.rights_body")}</p>
          <Bullets
            keys={[
              "privacy.right_access",
              "privacy.right_rectification",
              "privacy.right_erasure",
              "privacy.right_portability",
              "privacy.right_opposition",
              "privacy.right_limitation",
              "privacy.right_withdraw",
            ]}
          />
          <p>{t("privacy.rights_how", contactValues)}</p>
        </PrivacySection>

        <PrivacySection title={t("privacy.cookies_title")}>
          <p>{t("privacy.cookies_body")}</p>
        </PrivacySection>

        <PrivacySection title={t("privacy.cnil_title")}>
          <p>
            <Trans
              i18nKey="privacy.cnil_body"
              components={[
                <a href={DATA_AUTHORITY_URL} target="_blank" rel="noopener noreferrer" className="underline hover:text-gray-200" />,
              ]}
            />
          </p>
        </PrivacySection>

        <PrivacySection title={t("privacy.changes_title")}>
          <p>{t("privacy.changes_body")}</p>
        </PrivacySection>

        <p className="border-t border-gray-700 pt-4 text-xs text-gray-500">{t("privacy.contact", contactValues)}</p>
      </div>
    </div>
  );
}
