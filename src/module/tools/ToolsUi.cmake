# The widget units of this folder. The top-most box stands alone, as the
# login program needs it and nothing else of these.
add_library(kora_topmost_box STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TopMostMessageBox.h ${CMAKE_CURRENT_LIST_DIR}/TopMostMessageBox.cpp
)
target_include_directories(kora_topmost_box PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kora_topmost_box PUBLIC Qt6::Widgets)

# Message boxes, notification bars, clipboard and the success sound.
add_library(kora_tools_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Messages.h ${CMAKE_CURRENT_LIST_DIR}/Messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayWav.h ${CMAKE_CURRENT_LIST_DIR}/PlayWav.cpp
)
target_include_directories(kora_tools_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(kora_tools_ui
  PUBLIC Qt6::Widgets Qt6::Multimedia kora_topmost_box kora_tools kora_fluent kora_globals kora_core)

# The success sound ships beside the programs, in "static/res".
configure_file(${CMAKE_CURRENT_LIST_DIR}/res/install_ok.wav
               ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/static/res/install_ok.wav COPYONLY)
