/*
 * Builds a session around a borrowed or an owned host and collects companions, skipping empty
 * ones.
 */
#include "game/level/LELevelSession.h"

#include "game/level/LEEngineHost.h"

namespace ug {

LELevelSession::LELevelSession(LEEngineHost& host) : host_(&host) {}

LELevelSession::LELevelSession(std::unique_ptr<LEEngineHost> host)
    : ownedHost_(std::move(host)), host_(ownedHost_.get()) {}

// Defined here, where LEEngineHost is complete, so the unique_ptr can delete it.
LELevelSession::~LELevelSession() = default;

void LELevelSession::AddCompanion(Companion companion) {
  if (companion) companions_.push_back(std::move(companion));
}

}  // namespace ug
