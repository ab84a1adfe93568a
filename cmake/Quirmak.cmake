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
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${Q_LABEL} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
