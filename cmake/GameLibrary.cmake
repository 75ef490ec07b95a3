# plovantix_game: every source file of the game folders (core, runner, track, online, meta, scenery, assets).
file(GLOB_RECURSE PLOVANTIX_GAME_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/core/*.cpp ${PROJECT_SOURCE_DIR}/runner/*.cpp ${PROJECT_SOURCE_DIR}/track/*.cpp
  ${PROJECT_SOURCE_DIR}/online/*.cpp ${PROJECT_SOURCE_DIR}/meta/*.cpp ${PROJECT_SOURCE_DIR}/scenery/*.cpp
  ${PROJECT_SOURCE_DIR}/assets/*.cpp)
if(PLOVANTIX_GAME_SOURCES)
  add_library(plovantix_game STATIC ${PLOVANTIX_GAME_SOURCES})
else()
  add_library(plovantix_game INTERFACE)
endif()
get_target_property(game_type plovantix_game TYPE)
if(game_type STREQUAL "INTERFACE_LIBRARY")
  target_include_directories(plovantix_game INTERFACE ${PROJECT_SOURCE_DIR})
else()
  target_include_directories(plovantix_game PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(plovantix_game PUBLIC PLOVANTIX_CONTENT_DIR="${PLOVANTIX_CONTENT_DIR}")
  target_link_libraries(plovantix_game PUBLIC plovantix_base plovantix_data PRIVATE plovantix_warnings)
  foreach(lib plovantix_engine plovantix_store plovantix_physics plovantix_animation plovantix_particles plovantix_render
              plovantix_ui plovantix_text plovantix_net plovantix_device plovantix_audio plovantix_rooms_client
              plovantix_services_launcher plovantix_ads plovantix_notify)
    if(TARGET ${lib})
      target_link_libraries(plovantix_game PUBLIC ${lib})
    endif()
  endforeach()
endif()
