[playlist]
File1=/tmp
File2=C:\a.mp3
File3=..
File4=Sub
