# Web API client, device description, capability probe, catalogue records,
# picture cache and error upload (no widgets).
add_library(kora_webapi STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DeviceProbe.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceProbe_linux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeviceInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/DeviceInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpAjax.h
  ${CMAKE_CURRENT_LIST_DIR}/HttpAjax.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ApiAnswer.h
  ${CMAKE_CURRENT_LIST_DIR}/ApiAnswer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataJsonFormat.h
  ${CMAKE_CURRENT_LIST_DIR}/DataJsonFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordFields.h
  ${CMAKE_CURRENT_LIST_DIR}/DownloadImagesThread.h
  ${CMAKE_CURRENT_LIST_DIR}/DownloadImagesThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemChecker.h
  ${CMAKE_CURRENT_LIST_DIR}/SystemChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorLog.h
  ${CMAKE_CURRENT_LIST_DIR}/ErrorLog.cpp
)
target_include_directories(kora_webapi PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kora_webapi
  PUBLIC Qt6::Core kora_core kora_http kora_tools kora_globals kora_signals kora_settings nlohmann_json::nlohmann_json)
