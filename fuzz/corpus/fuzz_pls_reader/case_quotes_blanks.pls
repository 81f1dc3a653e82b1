; comment
[PLAYLIST]
  file1 =  'a.mp3'  
FILE2="unterminated
file3=
