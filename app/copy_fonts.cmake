# Copies the font files and their licence into the built content, if the set-up fetched them.
foreach(f Vazirmatn-Regular.ttf Vazirmatn-Bold.ttf OFL.txt)
  if(EXISTS "${SRC}/${f}")
    file(COPY "${SRC}/${f}" DESTINATION "${DST}")
  endif()
endforeach()
