# Include views: what keeps the layers apart at compile time.
#
# The sources spell every include from the top of the tree ("data/DataFile.h"), but the top of
# the tree is not an include folder of any layer, since from there every header of every
# layer would be found. Each layer instead gets a folder of its own in the build tree that
# holds one symbolic link, named as its source folder is, to that folder:
#
#   <build>/include-views/trazel_plot/plot            -> <source>/plot
#   <build>/include-views/trazel_platform_qt/platform/qt -> <source>/platform/qt
#
# and that view is the layer's PUBLIC include folder. A layer thus finds its own headers and
# those of the layers it links (their views come with them), and nothing else: an include
# against the arrows finds no file. platform/ is the one folder with a layer inside it, so
# its view links each entry of platform/ but qt/, one by one, and a header added there is
# picked up when CMake runs again (the folder's listing is a configure dependency).

set(TRAZEL_VIEWS ${CMAKE_CURRENT_BINARY_DIR}/include-views)

# Makes `link` point at `target`, unless it already does.
function(trazel_view_link target link)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
    if(current STREQUAL target)
      return()
    endif()
    file(REMOVE ${link})
  endif()
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

# Removes the links in `folder` that are not named in the list `keep`. Only links go: the
# remover never follows one into the source tree.
function(trazel_view_prune folder keep)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${folder}/${entry} AND NOT entry IN_LIST keep)
      file(REMOVE ${folder}/${entry})
    endif()
  endforeach()
endfunction()

# trazel_include_view(<target> <folder> [EXCEPT <entry>...])
#   Makes the view of <target> show <folder> of the source tree (all of it, or all of it but
#   the entries named after EXCEPT) and sets it as the target's PUBLIC include folder.
function(trazel_include_view target folder)
  cmake_parse_arguments(PARSE_ARGV 2 VIEW "" "" "EXCEPT")
  set(view ${TRAZEL_VIEWS}/${target})
  set(source ${TRAZEL_ROOT}/${folder})
  get_filename_component(name ${folder} NAME)
  get_filename_component(parent ${view}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT VIEW_EXCEPT)
    trazel_view_prune(${parent} "${name}")
    trazel_view_link(${source} ${view}/${folder})
  else()
    # A link to the whole folder would show the entries left out; make it a real folder.
    if(IS_SYMLINK ${view}/${folder})
      file(REMOVE ${view}/${folder})
    endif()
    file(MAKE_DIRECTORY ${view}/${folder})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*)
    list(REMOVE_ITEM entries ${VIEW_EXCEPT})
    trazel_view_prune(${view}/${folder} "${entries}")
    foreach(entry IN LISTS entries)
      trazel_view_link(${source}/${entry} ${view}/${folder}/${entry})
    endforeach()
  endif()
  target_include_directories(${target} PUBLIC ${view})
endfunction()
