# Precompiled headers and unity batches for every C++ target of the project.
#
# kora_batch_and_precompile_all_targets(), called once at the end of the top-level CMakeLists, walks every
# folder's targets and gives each one that compiles C++ a precompiled set of the headers most units include
# and compiles its units in batches. Targets
# of one kind share one precompiled set (REUSE_FROM one holder target compiled with the same usage
# requirements): no Qt, Qt Core, Qt Widgets, and each of the last two with GoogleTest for test programs;
# test code compiled with KORA_TEST_CODE_OPTIONS has holders of its own.
# A target whose own compile options differ from the shared ones, or any target under a compiler other
# than GCC (clang refuses a precompiled header built under other macro definitions instead of ignoring
# it), gets a precompiled set of its own. A target opts out with the property KORA_NO_PCH.
#
# GCC checks each use: a precompiled header built under other flags is not used (-Winvalid-pch, which
# CMake adds, says so) and the unit includes the headers as text, so a mismatch only costs time.

option(KORA_PCH "Precompile the headers most units include" ON)
option(KORA_UNITY "Compile each target's units in batches (unity build)" ON)

set(KORA_PCH_STD
  <algorithm> <atomic> <chrono> <cstdio> <cstring> <exception> <functional> <map> <memory> <mutex>
  <optional> <stdexcept> <string> <thread> <utility> <vector>
  <nlohmann/json.hpp>)
set(KORA_PCH_QTCORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QList>
  <QObject> <QPointer> <QProcess> <QRegularExpression> <QStandardPaths> <QString> <QStringList>
  <QTemporaryDir> <QThread> <QTimer> <QUrl> <QVariant>)
set(KORA_PCH_QTWIDGETS
  <QApplication> <QColor> <QEvent> <QFont> <QFrame> <QGuiApplication> <QHBoxLayout> <QIcon> <QImage>
  <QLabel> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QPropertyAnimation> <QScreen>
  <QStackedWidget> <QVBoxLayout> <QWidget>)
set(KORA_PCH_TEST <gtest/gtest.h>)

# The imported and project targets <target> takes compile usage from, itself included.
function(_kora_compile_closure target out)
  set(seen "")
  set(queue ${target})
  set(own TRUE)
  while(queue)
    list(POP_FRONT queue t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      set(t ${aliased})
    endif()
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    set(deps "")
    get_target_property(type ${t} TYPE)
    if(own AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${t} LINK_LIBRARIES)
    else()
      get_target_property(deps ${t} INTERFACE_LINK_LIBRARIES)
    endif()
    set(own FALSE)
    foreach(dep IN LISTS deps)
      # $<LINK_ONLY:...> carries no compile usage; other expressions are read for the target they name.
      if(dep MATCHES "^\\$<LINK_ONLY:")
        continue()
      endif()
      string(REGEX REPLACE "^\\$<[^:>]*:(.*)>$" "\\1" dep "${dep}")
      string(REGEX REPLACE "^\\$<[^:>]*:(.*)>$" "\\1" dep "${dep}")
      if(dep AND NOT dep MATCHES "[$<>]" AND TARGET ${dep})
        list(APPEND queue ${dep})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(_kora_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kora_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True when <target> compiles C++ sources of its own.
function(_kora_compiles_cxx target out)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(opted_out ${target} KORA_NO_PCH)
  get_target_property(own_pch ${target} PRECOMPILE_HEADERS)
  get_target_property(reuse ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(imported OR opted_out OR own_pch OR reuse)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(autorcc ${target} AUTORCC)
  foreach(src IN LISTS sources)
    if(src MATCHES "\\.(cpp|cxx|cc|C)$" OR (automoc AND src MATCHES "\\.h$") OR (autorcc AND src MATCHES "\\.qrc$"))
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

function(_kora_pch_headers kind out)
  set(headers ${KORA_PCH_STD})
  if(kind MATCHES "qtcore|qtwidgets")
    list(APPEND headers ${KORA_PCH_QTCORE})
  endif()
  if(kind MATCHES "qtwidgets")
    list(APPEND headers ${KORA_PCH_QTWIDGETS})
  endif()
  if(kind MATCHES "^test")
    list(APPEND headers ${KORA_PCH_TEST})
  endif()
  # C++ units only; the closing angle bracket would end the expression.
  list(TRANSFORM headers REPLACE ">$" "$<ANGLE-R>")
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The holder target whose precompiled set the targets of <kind> reuse; <test_code> when they are compiled
# with the test code's options.
function(_kora_pch_holder kind test_code out)
  set(holder kora_pch_${kind})
  if(test_code)
    string(APPEND holder _test_code)
  endif()
  set(${out} ${holder} PARENT_SCOPE)
  if(TARGET ${holder})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/kora_pch/${holder}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Holder of the ${kind} precompiled headers.\n")
  add_library(${holder} OBJECT ${source})
  set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  if(test_code)
    target_compile_options(${holder} PRIVATE ${KORA_TEST_CODE_OPTIONS})
  endif()
  target_link_libraries(${holder} PRIVATE nlohmann_json::nlohmann_json)
  if(kind MATCHES "qtwidgets")
    target_link_libraries(${holder} PRIVATE Qt6::Widgets)
  elseif(kind MATCHES "qtcore")
    target_link_libraries(${holder} PRIVATE Qt6::Core)
  endif()
  if(kind MATCHES "^test")
    target_link_libraries(${holder} PRIVATE GTest::gtest)
  endif()
  _kora_pch_headers(${kind} headers)
  target_precompile_headers(${holder} PRIVATE ${headers})
endfunction()

# Reuses the shared precompiled set of its kind, or precompiles its own.
function(_kora_precompile target reuse_allowed shared_options)
  _kora_compile_closure(${target} closure)
  if("Qt6::Widgets" IN_LIST closure)
    set(kind qtwidgets)
  elseif("Qt6::Core" IN_LIST closure)
    set(kind qtcore)
  else()
    set(kind std)
  endif()
  if("GTest::gtest" IN_LIST closure OR "GTest::gmock" IN_LIST closure)
    set(kind test_${kind})
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(flags ${target} COMPILE_FLAGS)
  if(NOT options)
    set(options "")
  endif()
  set(test_code_options ${shared_options} ${KORA_TEST_CODE_OPTIONS})
  set(shared_set FALSE)
  if("${options}" STREQUAL "${shared_options}")
    set(shared_set TRUE)
    set(test_code FALSE)
  elseif("${options}" STREQUAL "${test_code_options}")
    set(shared_set TRUE)
    set(test_code TRUE)
  endif()
  if(reuse_allowed AND shared_set AND NOT flags)
    _kora_pch_holder(${kind} ${test_code} holder)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  else()
    _kora_pch_headers(${kind} headers)
    target_precompile_headers(${target} PRIVATE ${headers})
  endif()
endfunction()

# Units of one target compiled in batches of up to sixteen, each batch one unit: the headers are read and the
# inline code they bring is compiled once per batch instead of once per file. Two files of a target that
# define the same name at file scope (an anonymous namespace included) fail to compile together, and two
# file-local functions of one name with different parameters would become overloads of each other: file-local
# names say what they do. The sanitizer build compiles every file alone. A target opts out with KORA_NO_UNITY.
function(_kora_unity target)
  get_target_property(opted_out ${target} KORA_NO_UNITY)
  if(opted_out)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 16)
  # Within a batch every file counts as an included header to this warning.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endfunction()

# AUTOMOC compiles the moc output of the headers no source includes in one unit of its own. Each source
# includes its own header's moc output instead (#include "moc_<name>.cpp" at its end), so that code compiles
# within the source's batch and this unit is empty: loading a precompiled set would cost more than its work.
function(_kora_moc_unit_without_pch target)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen_dir)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(autogen_dir ${binary_dir}/${target}_autogen)
  endif()
  set_source_files_properties(${autogen_dir}/mocs_compilation.cpp TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(kora_batch_and_precompile_all_targets)
  _kora_targets_below(${CMAKE_SOURCE_DIR} targets)
  get_directory_property(shared_options DIRECTORY ${CMAKE_SOURCE_DIR} COMPILE_OPTIONS)
  set(reuse_allowed FALSE)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(reuse_allowed TRUE)
  endif()
  foreach(target IN LISTS targets)
    _kora_compiles_cxx(${target} compiles)
    if(NOT compiles)
      continue()
    endif()
    if(KORA_PCH)
      _kora_precompile(${target} ${reuse_allowed} "${shared_options}")
      _kora_moc_unit_without_pch(${target})
    endif()
    if(KORA_UNITY)
      _kora_unity(${target})
    endif()
  endforeach()
endfunction()
