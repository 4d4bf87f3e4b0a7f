# Copies the source assets into the build tree's assets/ folder. The world is left out: the
# build generates its own into the same place, and that copy is the one the game must read.
file(COPY ${SOURCE}/ DESTINATION ${DESTINATION} PATTERN "world" EXCLUDE)
file(TOUCH ${STAMP})
