/*
 * Registers five record controls with the engine, each under its class name without the namespace
 * and in the kit module. ExcavatorRecordManager has no entry: it is a plain object, not a
 * GlobalControlBase, and depends on its owner calling Init and Release.
 */
#include "subgames/kit/records/SubGameRecords.h"

#include "engine/core/TypeBuilder.h"
#include "subgames/kit/KitModule.h"

ENGINE_REGISTER_TYPE(orvo::bus::BusMainTaskRecordGlobalControl, "BusMainTaskRecordGlobalControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  // Names GlobalControlBase directly; the MainTaskRecordControl instantiation in between is not
  // registered as a type here.
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(orvo::train::TdMainTaskRecordGlobalControl, "TdMainTaskRecordGlobalControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(orvo::rubbish::RubbishMainTaskRecordGlobalControl, "RubbishMainTaskRecordGlobalControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(orvo::tractor::TractorMainTaskRecordGlobalControl, "TractorMainTaskRecordGlobalControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<OrvoFramework::GlobalControlBase>();
}
ENGINE_REGISTER_TYPE(orvo::shapes::GraphMainTaskRecordGlobalControl, "GraphMainTaskRecordGlobalControl") {
  t.Module(std::string(orvo::kit::kKitModule));
  t.Base<OrvoFramework::GlobalControlBase>();
}
