/*
 * Turns the build's address macros into shared constant strings. They are initialised at program
 * start, so static initialisers in other source files must not read them: the order between files
 * is not fixed.
 */
#include "shell/gamebox/LinkUrlPath.h"

#if !defined(ORVO_HOME_URL) || !defined(ORVO_ICP_URL) || !defined(ORVO_USER_AGREEMENT_URL) || \
    !defined(ORVO_PRIVACY_POLICY_URL) || !defined(ORVO_CHILD_PROTECTION_URL)
#error "The external page addresses must be set by the build"
#endif

namespace orvo::shell {

const std::string LinkUrlPath::Orvo = ORVO_HOME_URL;
const std::string LinkUrlPath::ICP = ORVO_ICP_URL;
const std::string LinkUrlPath::UserAgreement = ORVO_USER_AGREEMENT_URL;
const std::string LinkUrlPath::PrivacyPolicy = ORVO_PRIVACY_POLICY_URL;
const std::string LinkUrlPath::ChildProtectionStatement = ORVO_CHILD_PROTECTION_URL;

}  // namespace orvo::shell
