# The WebAssembly build of both programs (./do web): configured on its own with emcmake in
# build/web-build, never by the ordinary configure. The page goes to VORLIN_WEB_OUT: index.html,
# bench.html, vorlin.js/.wasm and vorlin-lite.js/.wasm with the data files packed in.
#
# No ports and no network: the browser backend (host/BrowserBackend.cpp) uses only emscripten's
# own headers. ASYNCIFY lets every wait of the program return to the browser.
set(VORLIN_WEB_OUT ${CMAKE_BINARY_DIR}/page CACHE PATH "Where the web page is put")

target_sources(vorlin_host PRIVATE ${CMAKE_SOURCE_DIR}/host/BrowserBackend.cpp)
target_compile_definitions(vorlin_host PRIVATE VORLIN_HAS_BROWSER=1)
target_compile_options(vorlin_host PUBLIC "SHELL:-include ${CMAKE_SOURCE_DIR}/web/WebCompat.h")

set(WEB_PRE_JS ${CMAKE_SOURCE_DIR}/web/vorlin-pre.js)
# ASYNCIFY instruments every function that may be on the stack when a wait returns to the
# browser, and any indirect call counts as such. The renderers and the drivers' raster slots
# (web/plain-functions.txt) never wait: they reach the host only through the framebuffer. Left
# plain, they keep a perspective frame near the native speed.
set(WEB_PLAIN_FUNCTIONS ${CMAKE_SOURCE_DIR}/web/plain-functions.txt)
set(WEB_ASYNCIFY -sASYNCIFY -sASYNCIFY_REMOVE=@${WEB_PLAIN_FUNCTIONS})
set(WEB_LINK_OPTIONS
    ${WEB_ASYNCIFY} -sASYNCIFY_STACK_SIZE=1048576 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sTOTAL_STACK=5242880 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -lidbfs.js
    "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/data@/vorlin" "SHELL:--pre-js ${WEB_PRE_JS}")
foreach(program vorlin vorlin-lite)
  target_link_options(${program} PRIVATE ${WEB_LINK_OPTIONS})
  set_target_properties(${program} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VORLIN_WEB_OUT}
                        LINK_DEPENDS "${WEB_PRE_JS};${WEB_PLAIN_FUNCTIONS};${DATA_FILES}")
endforeach()

# The benchmark program: the perspective frame of a capacity model, timed in the page.
add_executable(vorlin-bench ${CMAKE_SOURCE_DIR}/web/bench/PerspectiveFrame.cpp)
target_link_libraries(vorlin-bench PRIVATE vorlin_core_full)
target_link_options(vorlin-bench PRIVATE ${WEB_ASYNCIFY} -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                    -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXPORTED_RUNTIME_METHODS=callMain)
set_target_properties(vorlin-bench PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${VORLIN_WEB_OUT}
                      LINK_DEPENDS ${WEB_PLAIN_FUNCTIONS})

# The page's own files.
foreach(name index.html bench.html)
  add_custom_command(OUTPUT ${VORLIN_WEB_OUT}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${name}
                             ${VORLIN_WEB_OUT}/${name}
                     DEPENDS ${CMAKE_SOURCE_DIR}/web/${name})
  list(APPEND WEB_PAGE_FILES ${VORLIN_WEB_OUT}/${name})
endforeach()
add_custom_target(vorlin_page ALL DEPENDS ${WEB_PAGE_FILES})
