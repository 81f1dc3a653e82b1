[playlist]
File1=a.mp3
File3=Sub/b.mp3
[other]
File2=a.mp3
[playlist]
File2=a.mp3
