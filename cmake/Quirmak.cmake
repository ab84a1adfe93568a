# quirmak_module(<target> [QT] [DEPS <libs>...])
#   A static library from every .cpp/.h in the current folder (not below).
#   QT turns on moc for classes with Q_OBJECT.
function(quirmak_module target)
  cmake_parse_arguments(Q "QT" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # An empty unit keeps a module that has only headers so far linkable.
  set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_unit.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "// generated\n")
  endif()
  add_library(${target} STATIC ${srcs} ${stub})
  if(NOT Q_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${Q_DEPS})
  set_property(GLOBAL APPEND PROPERTY QUIRMAK_MODULE_TARGETS ${target})
endfunction()

# quirmak_check_layering()
#   Dependencies point down, so no two modules need each other. Called once
#   every module is known; stops the configure when
#   - a module links one declared after it (QUIRMAK_MODULES lists them
#     bottom-up), or
#   - a module's sources include a header of a module that links it, even
#     through others (a cycle that the linker alone would not see while the
#     header needs nothing compiled).
function(quirmak_check_layering)
  get_property(modules GLOBAL PROPERTY QUIRMAK_MODULE_TARGETS)
  set(below "")
  foreach(m IN LISTS modules)
    get_target_property(deps ${m} LINK_LIBRARIES)
    foreach(d IN LISTS deps)
      if(d IN_LIST modules AND NOT d IN_LIST below)
        message(FATAL_ERROR "${m} links ${d}, which is not below it: dependencies point down, "
                            "so move what ${m} needs from ${d} into ${m} or hand it in from above.")
      endif()
    endforeach()
    list(APPEND below ${m})
    get_target_property(dir ${m} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${dir})
    set(folder_of_${m} ${folder})
    set(module_in_${folder} ${m})
  endforeach()

  # Every module that links m, directly or through others (the order above
  # makes one pass from the top enough).
  list(REVERSE modules)
  foreach(m IN LISTS modules)
    set(users_of_${m} "")
  endforeach()
  foreach(m IN LISTS modules)
    get_target_property(deps ${m} LINK_LIBRARIES)
    foreach(d IN LISTS deps)
      if(d IN_LIST modules)
        list(APPEND users_of_${d} ${m} ${users_of_${m}})
      endif()
    endforeach()
  endforeach()

  foreach(m IN LISTS modules)
    get_target_property(srcs ${m} SOURCES)
    foreach(src IN LISTS srcs)
      string(FIND "${src}" "${PROJECT_SOURCE_DIR}/" at)
      if(NOT at EQUAL 0)
        continue()
      endif()
      file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
        get_filename_component(hdir ${header} DIRECTORY)
        set(other "${module_in_${hdir}}")
        if(other AND NOT other STREQUAL m AND other IN_LIST users_of_${m})
          file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
          message(FATAL_ERROR "${rel} includes ${header}, but ${other} links ${m}: "
                              "the two modules would need each other.")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# quirmak_test(<target> LABEL <module> SOURCES <files>... [QT] [DEPS <libs>...])
#   A GoogleTest program whose tests CTest runs under the module's label.
#   QT: the program runs inside a QApplication (offscreen) and gets moc.
function(quirmak_test target)
  cmake_parse_arguments(Q "QT" "LABEL" "SOURCES;DEPS" ${ARGN})
  if(Q_QT)
    add_executable(${target} ${Q_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/qt_main.cpp)
    target_link_libraries(${target} PRIVATE ${Q_DEPS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  else()
    add_executable(${target} ${Q_SOURCES})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${target} PRIVATE ${Q_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  # Where database-facing tests run (tests/support/test_server.h).
  target_link_libraries(${target} PRIVATE qk_test_server)
  # Where the tests find their data files (goldens, statement corpus, return files).
  target_compile_definitions(${target} PRIVATE QK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${Q_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
