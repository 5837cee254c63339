# The installer download and the checks before an installer starts, shared by
# the main program and the login program. Its own library, so the login
# program links the HTTP layer and the core only, not the main program's
# state, web API client or services.
add_library(kora_installer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/DownAppUpdateThread.h
  ${CMAKE_CURRENT_LIST_DIR}/DownAppUpdateThread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallerCheck.h
  ${CMAKE_CURRENT_LIST_DIR}/InstallerCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallerPartFile.h
  ${CMAKE_CURRENT_LIST_DIR}/InstallerPartFile.cpp
)
target_include_directories(kora_installer PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kora_installer PUBLIC Qt6::Core kora_core kora_http kora_platform nlohmann_json::nlohmann_json)
