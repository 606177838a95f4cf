# The libraries of the browser build, as scripts/web.sh built them for wasm into
# OUTPOST_WEB_DEPS (static archives and headers), under the names the Linux build finds them by.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "OUTPOST_WEB builds with emscripten: run scripts/web.sh")
endif()
set(OUTPOST_WEB_DEPS "" CACHE PATH "Prefix of the libraries built for wasm")
set(OUTPOST_WEB_IMGUI "" CACHE PATH "Dear ImGui's source tree")
set(inc ${OUTPOST_WEB_DEPS}/include)
set(lib ${OUTPOST_WEB_DEPS}/lib)

function(web_library name include)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${include}")
  if(ARGN)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

web_library(SQLite::SQLite3 ${inc} ${lib}/libsqlite3.a)
web_library(yaml-cpp ${inc} ${lib}/libyaml-cpp.a)
web_library(web::bullet ${inc}/bullet ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
web_library(glm::glm ${inc})
web_library(CLI11::CLI11 ${inc})
web_library(web::sdl2 ${inc}/SDL2 ${lib}/libSDL2.a)

# Exceptions are off in emscripten by default; the engine's isolated callbacks need them.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat/include)
add_compile_options(-fexceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/charconv_float.h")
add_link_options(-fexceptions)
